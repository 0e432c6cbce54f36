#pragma once

// Words of the payment and receive order screens:
//   pay request      a payment order on the server ("/pay-requests")
//   receive request  a receive order on the server ("/receive-requests")
//   settle           book how an order was paid out or received; undo reverts it
//   scan slot        one of the two documents stored under an order (1 or 2)
//   business card    a receive order's card image in the general file store
