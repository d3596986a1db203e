/*
 * Switches the screen's visibility through the shared view helper alone.
 */
#include "interface/MainScreen.h"

#include "interface/ViewHelpers.h"

void MainScreen::Show(bool show) { Views::SetShown(this, show); }
