// Another program of the user that saves settings one after another, as a second copy would:
//   <writer> <app> <section> <key> <times>
// saves <key>1 to <key><times>, each holding its number, prints "saved <times>" and ends with 0 when every
// save went through.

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
        if (!rt::settings::SaveSetting(app, section, key + QString::number(i), QString::number(i))) {
            std::printf("save %d failed\n", i);
            return 1;
        }
    }
    std::printf("saved %d\n", times);
    return 0;
}
