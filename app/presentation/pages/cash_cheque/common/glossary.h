#pragma once

// Short prefixes met in the cash and cheques area:
//   cc / Cc  cash and cheques: text keys and the area's own parts
//            (VoucherSaveBar, CcLocationItem, CcNetAmountBanner)
//   dc       debtors and creditors: money formatting and the date and
//            filter texts shared with those reports (moneyText, dcFromDate)
