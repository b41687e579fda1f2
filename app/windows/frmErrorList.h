#pragma once

#include "app/windows/FormWindow.h"
#include "shred/report/erasurereport.h"
#include "shred/report/runrecord.h"

#include <QRect>
#include <QSize>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace labelctl {
class rkLABEL;
}

namespace tessivane::windows {

class ListBox;

// Lists what a run could not shred: one row per failing item (however often
// the run tried it), its message followed by the whole reason and, when it
// was tried more than once, the number of attempts; under a label that says
// what the rows mean. The window is resizable and the list fills it; long
// rows wrap, and each row's tip holds its whole text.
class frmErrorList : public FormWindow {
    Q_OBJECT
public:
    explicit frmErrorList(QWidget* parent = nullptr);

    // Fills the label and the list from the run's records.
    void Fill(const ErrorLog& vErrors);
    // The run's erasure report: "Save report…" shows while there is one.
    void setReport(ReportWriter report);
    void setReport(std::string report) { setReport(report.empty() ? ReportWriter() : WriterOf(std::move(report))); }
    // Writes the report to a file chosen by the user (replacing one the
    // user agreed to replace); the reason when it could not.
    std::optional<std::string> saveReportTo(const std::string& path) const;
    // Where Save report… puts the report; by default the system's save
    // dialog asks. An empty answer saves nothing.
    void setReportPlaceChooser(std::function<QString()> chooser) { m_chooseReportPlace = std::move(chooser); }

    static QString Explanation();
    static QString WarningExplanation();
    // "message — reason", then " (N attempts)" when there was more than one,
    // then what a person can do about a common cause. The path is shown
    // escaped, as every window shows one.
    static QString rowText(const FailedItem& item);
    // The rows as listed, one per line: what Copy puts on the clipboard.
    QString listedText() const;

public slots:
    // Close: ends the list as its title bar's close box does.
    void btnClose_Click();
    // Copy: the listed rows onto the clipboard, for a report or a search.
    void btnCopy_Click();
    // Save report…: the run's erasure report into a file the user picks.
    void btnSave_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ListBox* m_list;
    labelctl::rkLABEL* m_label;
    // The layout's own geometry: the list and the label grow with the window
    // from these.
    QSize m_layoutSize;
    QRect m_layoutList;
    QRect m_layoutLabel;
    QRect m_layoutCopy;
    QRect m_layoutClose;
    QRect m_layoutSave;
    ReportWriter m_report;
    std::function<QString()> m_chooseReportPlace;
};

} // namespace tessivane::windows
