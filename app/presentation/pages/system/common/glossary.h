#pragma once

// Short prefixes of the administration and reference-data area:
//   Oc   operational currencies (the branch's working currencies)
//   Us   users (user form, permissions, branch users)
//   Br   branch settings
//   Rc   rate center (the product's own rate feed)
//   Tv   chart-service rate bindings
//   Aed  opening-balance document
//   Cc   countries, provinces and cities
//   Cp   change password
//   Bk   backups
//   Mig  spreadsheet data migration
