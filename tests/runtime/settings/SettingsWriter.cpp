// Another program of the user that saves settings one after another, as a second copy would:
//   <writer> <app> <section> <key> <times>
// saves <key>1 to <key><times>, each holding its number, prints "saved <times>" and ends with 0 when every
// save went through; otherwise prints "save <n> failed: <why>" and ends with 1 at the first that did not.

#include "runtime/settings/Settings.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    const QString app = QString::fromUtf8(argv[1]);
    const QString section = QString::fromUtf8(argv[2]);
    const QString key = QString::fromUtf8(argv[3]);
    const int times = std::atoi(argv[4]);
    for (int i = 1; i <= times; ++i) {
        QString why;
        if (!rt::settings::SaveSetting(app, section, key + QString::number(i), QString::number(i), &why)) {
            std::printf("save %d failed: %s\n", i, why.toLocal8Bit().constData());
            return 1;
        }
    }
    std::printf("saved %d\n", times);
    return 0;
}
