#pragma once

#include <QString>

namespace test_support {

// What a box says of a link that leads nowhere, written out as the user reads it.
inline QString DeadLinkText(const QString& link, const QString& target) {
    return QStringLiteral("The link ") + link + QStringLiteral(" leads nowhere: it points to ") + target +
           QStringLiteral(", where there is nothing.");
}

// What a box says of a folder of nobody's that lets only its group, nogroup, in (MakeFolderOfOthers), `way`
// being " on the way to ..." or empty where the folder is the one the walk went to.
inline QString TeamFolderShutText(const QString& folder, const QString& way = QString()) {
    return QStringLiteral("You cannot reach the folder ") + folder + way +
           QStringLiteral(
               ": it does not let you in. Its owner, nobody, can change that, or you can be made a "
               "member of its group, nogroup, whose members may go in.");
}

} // namespace test_support
