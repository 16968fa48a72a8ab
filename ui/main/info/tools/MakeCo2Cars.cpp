// Build step: compiles the cars of the sample vehicle data into the program for the CO2 lists.
//   torvane_makeco2cars <vca_data.sql> <output.cpp>
// The script is run into a scratch database beside the output, read back in CO2 order and removed.

#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

// A C++ string literal of the text's UTF-8 bytes; octal escapes end after three digits, so a following
// character can never join one.
QByteArray Literal(const QString& text) {
    QByteArray out("\"");
    // Each byte of the text's UTF-8 form is written on its own, so a character beyond ASCII turns
    // into several escapes.
    for (unsigned char c : text.toUtf8()) {
        // A quote or backslash keeps its place in the literal with a backslash before it.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7f || c == '?') {
            // Control bytes, bytes from 0x7f up and '?' become a backslash and three octal digits,
            // e.g. é (UTF-8 C3 A9) is written \303\251; escaping '?' keeps two question marks from
            // forming a trigraph.
            out += QByteArray("\\") + QByteArray::number(c, 8).rightJustified(3, '0');
        } else {
            out += char(c);
        }
    }
    return out + '"';
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The program name is dropped, so exactly the script and the output path must remain; anything
    // else exits with 2.
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: torvane_makeco2cars <vca_data.sql> <output.cpp>\n");
        return 2;
    }
    QFile script(args[0]);
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "torvane_makeco2cars: cannot read %s\n", qPrintable(args[0]));
        return 1;
    }
    // The scratch database sits beside the output under the output's name plus ".db"; any file
    // left there by an earlier run is removed first.
    const QString scratch = args[1] + QStringLiteral(".db");
    QFile::remove(scratch);
    QByteArray rows;
    try {
        auto db = rt::db::Database::Create(scratch, QString());
        db->ExecuteScript(QString::fromUtf8(script.readAll()));
        // Only vehicles with a CO2 figure are kept; VehicleID ends the ordering, so ties in CO2
        // and names come out in the same order on every run.
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT m.Manufacturer AS Make, o.Model AS Model, v.Description AS Derivative, "
                           "v.EngineCapacity AS Engine, v.CO2 AS CO2, v.FuelType AS Fuel "
                           "FROM Vehicles v JOIN Models o ON o.ModelID = v.ModelID "
                           "JOIN Manufacturers m ON m.ManufacturerID = o.ManufacturerID "
                           "WHERE v.CO2 IS NOT NULL "
                           "ORDER BY v.CO2, m.Manufacturer, o.Model, v.Description, v.VehicleID"),
            rt::db::RecordsetType::Snapshot);
        while (!rs->AtEOF()) {
            auto text = [&](const char* name) {
                return rs->Fields(QString::fromLatin1(name)).Value().toString();
            };
            // Each row becomes one braced initializer; Engine and CO2 go in as plain integers, a
            // null value giving 0.
            rows += "        {QString::fromUtf8(" + Literal(text("Make")) + "), QString::fromUtf8(" +
                    Literal(text("Model")) + "), QString::fromUtf8(" + Literal(text("Derivative")) + "), " +
                    QByteArray::number(rs->Fields(QStringLiteral("Engine")).Value().toInt()) + ", " +
                    QByteArray::number(rs->Fields(QStringLiteral("CO2")).Value().toInt()) +
                    ", QString::fromUtf8(" + Literal(text("Fuel")) + ")},\n";
            rs->MoveNext();
        }
        rs->Close();
        db->Close();
        rt::db::Database::ReleaseFile(scratch);
    } catch (const rt::RuntimeError& e) {
        // On any database failure the scratch file is released and removed before exiting with 1,
        // so no scratch file is left behind.
        rt::db::Database::ReleaseFile(scratch);
        QFile::remove(scratch);
        std::fprintf(stderr, "torvane_makeco2cars: %s: %s\n", qPrintable(args[0]),
                     qPrintable(e.Description()));
        return 1;
    }
    QFile::remove(scratch);

    // QSaveFile replaces the output only at commit, so a failed write leaves an earlier output as
    // it was.
    QSaveFile out(args[1]);
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "torvane_makeco2cars: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    out.write("// Made from the sample vehicle data at build time; edit data/vca_data.sql instead.\n"
              "#include \"ui/main/info/Co2Cars.h\"\n\n"
              "namespace info {\n\n"
              "const std::vector<Co2Car>& SampleCars() {\n"
              "    static const std::vector<Co2Car> cars = {\n");
    // The rows land between the braces opened by the header above and closed by the footer below.
    out.write(rows);
    out.write("    };\n    return cars;\n}\n\n} // namespace info\n");
    if (!out.commit()) {
        std::fprintf(stderr, "torvane_makeco2cars: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
