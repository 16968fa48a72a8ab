// The "Front Sheet": the program's version, the employer and employee, the user's firm, today's date and
// the firm's logo, placed and scaled in points.

#include "report/ReportEngine.h"

#include "calc/EngineErrors.h"
#include "model/clsCustomer.h"
#include "model/clsFirm.h"
#include "model/clsTVN.h"
#include "report/workbook/ImageInfo.h"
#include "report/workbook/TextFit.h"
#include "report/workbook/WholeFile.h"
#include "runtime/app/AppInfo.h"
#include "runtime/app/Clock.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Format.h"
#include "runtime/num/Rounding.h"

#include <algorithm>

namespace {

// The logo's top edge, and its left edge for the default width (its centre then lies at 255 points).
constexpr double kLogoTop = 275;
constexpr double kLogoLeft = 175;
constexpr double kLogoWidthThreshold = 335;
constexpr int kLastColumn = 16384;
constexpr int kLastRow = 1048576;

// The firm's logo as picture data. The one place that knows where the logo comes from.
QByteArray LogoPicture(const clsFirm& firm) {
    const wb::WholeFile file = wb::ReadWholeFile(firm.LogoPath());
    if (!file.data)
        rt::Raise(rt::errApplicationDefined, QStringLiteral("The logo picture ") + firm.LogoPath() +
                                                 QStringLiteral(" cannot be opened: ") + file.fault);
    const QByteArray& data = *file.data;
    if (!wb::ReadImageInfo(data))
        rt::Raise(rt::errApplicationDefined, QStringLiteral("The logo file ") + firm.LogoPath() +
                                                 QStringLiteral(" is not a PNG, JPEG, GIF or BMP picture"));
    return data;
}

// Row heights in whole pixels, as the saved file lays them out.
int RowPixels(const wb::Worksheet& ws, int row) {
    return ws.RowHidden(row) ? 0 : static_cast<int>(4.0 / 3.0 * ws.RowHeight(row));
}

// Sets a picture's top and left edges, in points from the sheet's top left corner: the cell under that
// corner and the offset within it.
void PlacePicture(const wb::Worksheet& ws, wb::Picture& picture, double top, double left) {
    // A picture cannot start left of or above the sheet.
    double x = std::max(left, 0.0) * 4 / 3;
    int col = 1;
    for (int px = wb::ColumnPixels(ws, col); x >= px && col < kLastColumn; px = wb::ColumnPixels(ws, ++col))
        x -= px;
    double y = std::max(top, 0.0) * 4 / 3;
    int row = 1;
    for (int px = RowPixels(ws, row); y >= px && row < kLastRow; px = RowPixels(ws, ++row))
        y -= px;
    picture.col = col;
    picture.row = row;
    picture.xOffset = x * 3 / 4;
    picture.yOffset = y * 3 / 4;
}

// A scale factor as the two-decimal text it is passed on as, read back.
double Factor(double wanted, double actual) {
    return rt::Format(rt::CheckedDivide(wanted, actual), QStringLiteral("#0.00")).toDouble();
}

} // namespace

void ReportEngine::CreateFrontSheet() {
    calc::BoxAndLeave(QStringLiteral("CreateFrontSheet"), [this] {
        if (!gPlanner)
            rt::Raise(rt::errObjectNotSet);
        ExcelApp().Select(QStringLiteral("Front Sheet"));
        wb::Worksheet& ws = ExcelApp().ActiveSheet();
        const auto write = [&ws](const QString& name, const QString& text) {
            ws.SetText(ws.Row(name), 2, text);
        };

        const rt::Version version = rt::AppVersion();
        write(QStringLiteral("FSVersion"),
              QStringLiteral("(Ver. %1.%2.%3)").arg(version.Major).arg(version.Minor).arg(version.Revision));
        clsCustomer& customer = gPlanner->Customer();
        write(QStringLiteral("FsEmployer"), customer.CustomerName());
        // A line each, so that names and references as long as the save dialog takes show whole.
        write(QStringLiteral("FsEmployee"), customer.EmployeeName());
        // A label with nothing after it says nothing: no reference or number, no line for it.
        const auto labelled = [](const QString& label, const QString& value) {
            return value.trimmed().isEmpty() ? QString() : label + value;
        };
        write(QStringLiteral("FsRef"), labelled(QStringLiteral("Ref: "), customer.CustomerRef()));
        const clsFirm& firm = gPlanner->Firm();
        write(QStringLiteral("FsUserName"), firm.FirmName());
        write(QStringLiteral("FsUserBusiness"), firm.BusinessName());
        write(QStringLiteral("FsAddress1"), firm.Address1());
        write(QStringLiteral("FsAddress2"), firm.Address2());
        write(QStringLiteral("FsAddress3"), firm.Address3());
        write(QStringLiteral("FsCity"), firm.Town());
        write(QStringLiteral("FsCounty"), firm.County());
        write(QStringLiteral("FsPostCode"), firm.PostCode());
        write(QStringLiteral("FsTel"), labelled(QStringLiteral("Tel: "), firm.Tel()));
        write(QStringLiteral("FsFax"), labelled(QStringLiteral("Fax: "), firm.Fax()));
        write(QStringLiteral("FsEmail"), firm.Email());
        write(QStringLiteral("FsWeb"), firm.Web());
        write(QStringLiteral("FsDate"), rt::Format(rt::Today(), QStringLiteral("DD-MMM-YYYY")));

        const QString prepared = QStringLiteral("Prepared by:");
        if (!firm.LogoPath().isEmpty()) {
            const int logoRow = ws.Row(QStringLiteral("FsLogo"));
            ws.Select(logoRow, 2);
            const QByteArray data = LogoPicture(firm);
            const wb::ImageInfo info = *wb::ReadImageInfo(data);
            // Inserted at its own size: pixels at the picture's resolution, in points.
            const double height = info.height * 72.0 / info.yDpi;
            const double width = info.width * 72.0 / info.xDpi;
            wb::Picture& picture = ws.AddPicture(data, logoRow, 2, width, height);

            const double x = rt::CheckedInt32(static_cast<long long>(firm.LogoWidth()) + 175);
            const double left = x >= kLogoWidthThreshold ? kLogoLeft - (x - kLogoWidthThreshold) / 2
                                                         : (160.0 - firm.LogoWidth()) / 2 + kLogoLeft;
            const double heightFactor = Factor(firm.LogoHeight(), picture.height);
            const double widthFactor = Factor(firm.LogoWidth(), picture.width);
            PlacePicture(ws, picture, kLogoTop, left);
            picture.height *= heightFactor;
            picture.width *= widthFactor;
            write(QStringLiteral("FsPreparedby"), prepared);
        } else if (!(firm.FirmName() + firm.BusinessName()).trimmed().isEmpty()) {
            // Without a logo the label stands over the firm's name: with no name it would label nothing.
            ws.SetText(ws.Row(QStringLiteral("FsPreparedby")) + 7, 2, prepared);
        }
        ws.Select(ws.Row(QStringLiteral("FSVersion")), 1);
    });
}
