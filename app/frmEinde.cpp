/*
 * Gives the farewell window a title bar without the default buttons.
 */
#include "app/frmEinde.h"

frmEinde::frmEinde() : GedeeldScherm<frmEinde>(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}
