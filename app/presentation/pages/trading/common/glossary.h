#pragma once

// Short prefixes met in the trading area, kept because the text keys and
// several records carry them:
//   tr   trade forms (buy/sell, cash buy/sell, double trade)
//   dt   daily transactions register
//   ldb  list of double buy/sells (the double trades register)
//   tb   toman balance, the currency balance page (TbBalanceHit, TbAccount)
//   dc   debtors and creditors: money formatting and the export, filter and
//        colour texts the registers share with those reports (moneyText,
//        dcExportExcel, dcCreditColor)
//   Tf   transfers: the time field and lock button the trade forms borrow
//        (TfTimeField, TfLockButton)
