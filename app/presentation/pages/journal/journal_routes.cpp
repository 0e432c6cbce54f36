/*
 * Builds the route table for the journal pages. Each entry ties a route to a page type, the
 * controller that page works with and the binding passed beside it.
 */
#include "presentation/pages/journal/journal_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/journal/document_review/document_review_binding.h"
#include "presentation/pages/journal/document_review/document_review_controller.h"
#include "presentation/pages/journal/document_review/document_review_page.h"
#include "presentation/pages/journal/pending_vouchers/pending_vouchers_binding.h"
#include "presentation/pages/journal/pending_vouchers/pending_vouchers_controller.h"
#include "presentation/pages/journal/pending_vouchers/pending_vouchers_page.h"
#include "presentation/pages/journal/journal_voucher/journal_voucher_binding.h"
#include "presentation/pages/journal/journal_voucher/journal_voucher_controller.h"
#include "presentation/pages/journal/journal_voucher/journal_voucher_page.h"

QList<RouteEntry> JournalRoutes::entries()
{
    // The type arguments go page, controller, binding, and the three belong together:
    // DocumentReviewPage, for one, is constructed from a DocumentReviewController. A new journal
    // page needs its own line here.
    return {
        pageRoute<DocumentReviewPage, DocumentReviewController, DocumentReviewBinding>(documentReview),
        pageRoute<PendingVouchersPage, PendingVouchersController, PendingVouchersBinding>(pendingVouchers),
        pageRoute<JournalVoucherPage, JournalVoucherController, JournalVoucherBinding>(journalVoucher),
    };
}
