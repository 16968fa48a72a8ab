#pragma once

#include "ui/main/info/Co2ListDocument.h"
#include "ui/main/info/InfoWindow.h"

#include <memory>
#include <vector>

class QFrame;
class QScrollBar;

namespace info {

// What the car lists' Print button asks of the report engine.
class Co2ListPrintPort {
public:
    virtual ~Co2ListPrintPort() = default;
    virtual void OpenCo2_120(bool PrintReport) = 0;
};
Co2ListPrintPort* Co2ListPrinter();
void SetCo2ListPrintPort(Co2ListPrintPort* port); // not owned; null removes it

// One sheet of a car list: a slice of the list's page, as tall as the sheet, starting where the sheets above
// it end.
class Co2ListSheet : public QWidget {
    Q_OBJECT
public:
    Co2ListSheet(std::shared_ptr<const Co2ListDocument> document, int pageOffset, double widthTwips,
                 double heightTwips, QWidget* parent);
    double HeightTwips() const { return heightTwips_; }
    double TopTwips() const { return topTwips_; }
    void SetTopTwips(double top);
    // The texts of the lines this sheet shows, one line a string with cells joined by "|".
    QStringList ShownLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const Co2ListDocument> document_;
    int pageOffset_;
    double heightTwips_;
    double topTwips_ = 0;
};

// A car list window: the sheets stacked in the clipping frame frCO2, scrolled by fsbVert in steps of ten
// twips; OK unloads; the hidden Print button prints the CO2 list workbook.
class Co2ListWindow : public InfoWindow {
    Q_OBJECT
public:
    enum class OkPlace { Centre, Right };
    struct Design {
        int widthTwips, heightTwips;
        double frameHeight, scrollBarHeight;
        double sheetWidth;
        std::vector<double> sheetHeights;
        OkPlace okPlace;
    };

    QFrame* frCO2 = nullptr;
    QScrollBar* fsbVert = nullptr;
    std::vector<Co2ListSheet*> oleCO2;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;

    void ScrollOle();

protected:
    Co2ListWindow(const char* name, const QString& caption, const Design& design,
                  std::shared_ptr<const Co2ListDocument> document);
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LayOut(const Design& design);
};

} // namespace info

class frmCO2_75 : public info::Co2ListWindow {
    Q_OBJECT
public:
    frmCO2_75();
};

class frmCO2_95 : public info::Co2ListWindow {
    Q_OBJECT
public:
    frmCO2_95();
};

class frmCO2_120 : public info::Co2ListWindow {
    Q_OBJECT
public:
    frmCO2_120();
};
