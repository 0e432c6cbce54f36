/*
 * Registers with replace(), so a controller of an earlier visit, with its filters and selection,
 * is not reused.
 */
#include "presentation/pages/journal/document_review/document_review_binding.h"

#include "presentation/pages/journal/document_review/document_review_controller.h"
#include "core/navigation/controller_registry.h"

void DocumentReviewBinding::dependencies()
{
    ControllerRegistry::instance().replace<DocumentReviewController>([] { return new DocumentReviewController; });
}
