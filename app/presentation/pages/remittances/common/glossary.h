#pragma once

// Short prefixes met in the remittances area:
//   rem     the area's text keys
//   Remitt  remittance: the shared helper set and its records
//           (RemittScope, RemittListController, RemittSettlementDetail)
//   Rm      remittance voucher form parts (RmCard, RmVoucherSection, RmVoucherPage)
//   Tt      the send-to-bank-account remittance (send_remittance_tt)
//   dc      debtors and creditors: money formatting shared with those
//           reports (moneyText)
