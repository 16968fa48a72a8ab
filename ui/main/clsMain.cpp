#include "ui/main/clsMain.h"

#include "ui/main/MainWindowAccess.h"

void clsMain::Start() {
    ui::ShowMainWindow();
}
