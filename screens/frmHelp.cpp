/*
 * Sets up the help window as a tool window with a title but none of the default title-bar buttons.
 */
#include "screens/frmHelp.h"

frmHelp::frmHelp() : GedeeldScherm<frmHelp>(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}
