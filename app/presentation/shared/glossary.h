#pragma once

// Short prefixes of the helper sets under presentation/shared/, each kept
// because text keys or named parts carry it:
//   Cc / cc      cash and cheques
//   Remitt / Rm  remittances
//   Pl / pl      profit and loss (PlCard, PlKvLine)
//   Tf / tf      transfers (TfTimeField, TfLockButton)
//   dc           debtors and creditors (dcDebitColor, dcRoundToOf: debtors/)
//   rem          remittances (text keys such as remAgent)
//   cu / cust    customers and their banks
//   bk           banks and the voucher frame
// New names are written in whole words.
