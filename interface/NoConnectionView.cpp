/*
 * Switches the popup object, not the object carrying this component.
 */
#include "interface/NoConnectionView.h"

#include "interface/ViewHelpers.h"

void NoConnectionView::Show(bool show) { Views::SetShown(popup, show); }
