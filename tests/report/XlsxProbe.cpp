#include "tests/report/XlsxProbe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace testxl {

namespace {

QString Script() {
    return QStringLiteral(TORVANE_REPORT_TEST_SCRIPTS "/xlsx_probe.py");
}

// The system interpreter carries openpyxl; another one first on PATH may not.
QString Python() {
    return QStringLiteral("/usr/bin/python3");
}

} // namespace

QJsonObject Probe(const QString& xlsx) {
    QProcess p;
    p.start(Python(), {Script(), QStringLiteral("probe"), xlsx});
    p.waitForFinished(120000);
    const QByteArray out = p.readAllStandardOutput();
    const QJsonObject result = QJsonDocument::fromJson(out).object();
    if (result.isEmpty())
        qWarning("probe failed: %s %s", out.constData(), p.readAllStandardError().constData());
    return result;
}

QJsonObject Sheet(const QJsonObject& probe, const QString& name) {
    for (const QJsonValue& s : probe.value(QStringLiteral("sheets")).toArray())
        if (s.toObject().value(QStringLiteral("name")).toString() == name)
            return s.toObject();
    return {};
}

Recalculation Recalculate(const QString& xlsx) {
    QProcess p;
    p.start(Python(), {Script(), QStringLiteral("recalc"), xlsx});
    p.waitForFinished(400000);
    Recalculation r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    r.result = QJsonDocument::fromJson(r.output.toUtf8()).object();
    return r;
}

QJsonArray Printed(const QString& folder, const QStringList& xlsx) {
    QProcess p;
    p.start(Python(), QStringList{Script(), QStringLiteral("printed"), folder} + xlsx);
    p.waitForFinished(1000000);
    const QByteArray out = p.readAllStandardOutput();
    const QJsonArray files = QJsonDocument::fromJson(out).object().value(QStringLiteral("files")).toArray();
    if (files.isEmpty())
        qWarning("printing failed: %s %s", out.constData(), p.readAllStandardError().constData());
    return files;
}

bool WriteWithWrongCachedValue(const QString& xlsx, const QString& target, const QString& wrongValue) {
    // Rewrites the first cached formula value found.
    const QString code =
        QStringLiteral("import re, sys, zipfile\n"
                       "src, dst, wrong = sys.argv[1:4]\n"
                       "zin = zipfile.ZipFile(src)\n"
                       "zout = zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED)\n"
                       "done = False\n"
                       "for item in zin.infolist():\n"
                       "    data = zin.read(item.filename)\n"
                       "    if not done and item.filename.startswith('xl/worksheets/sheet'):\n"
                       "        data, n = re.subn(rb'(</f><v>)[^<]*(</v>)', lambda m: m.group(1) + "
                       "wrong.encode() + m.group(2), data, count=1)\n"
                       "        done = n > 0\n"
                       "    zout.writestr(item, data)\n"
                       "sys.exit(0 if done else 1)\n"
                       "zout.close()\n");
    QProcess p;
    p.start(Python(), {QStringLiteral("-c"), code, xlsx, target, wrongValue});
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace testxl
