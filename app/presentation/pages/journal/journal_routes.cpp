#include "presentation/pages/journal/journal_routes.h"

#include "core/navigation/page_factory.h"
#include "presentation/pages/journal/journal_voucher/journal_voucher_binding.h"
#include "presentation/pages/journal/journal_voucher/journal_voucher_controller.h"
#include "presentation/pages/journal/journal_voucher/journal_voucher_page.h"

QList<RouteEntry> JournalRoutes::entries()
{
    return {
        pageRoute<JournalVoucherPage, JournalVoucherController, JournalVoucherBinding>(journalVoucher),
    };
}
