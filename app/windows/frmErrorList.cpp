/*
 * Fills and sizes the window that lists what a run left behind. Fill reads the run's records once
 * to pick the label's caption from the severities found, then adds one row per entry of
 * FailedItems, built by rowText; Copy joins the listed rows for the clipboard. The constructor
 * records each control's laid-out geometry, and resizeEvent grows the list and label and moves the
 * buttons by the difference between the window's size and that layout size. A private delegate
 * wraps each row at the list's visible width, and the Save button shows only while setReport has
 * given a report.
 */
#include "app/windows/frmErrorList.h"

#include "app/windows/PathText.h"
#include "app/windows/ReportPlaceDialog.h"
#include "app/windows/controls/ListBox.h"
#include "facetkit/qelBUTTON.h"
#include "labelctl/rkLABEL.h"
#include "host/MessageBoxService.h"
#include "shred/report/erasurereport.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

namespace tessivane::windows {

QString frmErrorList::Explanation()
{
    return tr(
        "Some items could not be shredded and are <b>still there</b>. Each line below names one of them and the "
        "reason.");
}

QString frmErrorList::WarningExplanation()
{
    return tr(
        "Lines that begin with <b>Warning</b> name files that were shredded and are gone, but whose old data may still "
        "be on the storage.");
}

namespace {
// Rows wrapped at the list's visible width, at blanks where it can and
// anywhere else where it must (a long path has no blanks), so that a row
// takes more lines instead of running off the right edge.
class WrappingRows : public QStyledItemDelegate {
public:
    // The list is kept so sizeHint can measure its viewport's current width.
    explicit WrappingRows(QListWidget* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        // Width inside the margins, kept at least 1 so a list not yet shown still lays out lines;
        // a 300-pixel viewport gives 296 here and a hint 300 wide.
        const int width = std::max(1, m_list->viewport()->width() - 2 * Margin);
        QTextLayout layout(o.text, o.font);
        layout.setTextOption(wrapping());
        qreal height = 0;
        layout.beginLayout();
        // Every line gets the full width and the loop ends when the text runs out, so the height
        // is the sum of all wrapped lines.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            height += line.height();
        }
        layout.endLayout();
        // Rounded up so a fractional last line is not clipped.
        return QSize(width + 2 * Margin, qCeil(height) + 2 * Margin);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString text = o.text;
        // The text is cleared so the style draws only background, selection and focus; the text is
        // drawn wrapped below.
        o.text.clear();
        // The row's background, selection and focus as the style draws them.
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        const bool selected = o.state & QStyle::State_Selected;
        // Pen colour follows the row's selected and enabled state, as the style would choose it.
        const QPalette::ColorGroup group = o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        painter->save();
        painter->setPen(o.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(o.font);
        // Same margins and wrapping as sizeHint, so the drawn text fits the height that was
        // measured.
        painter->drawText(QRectF(o.rect.adjusted(Margin, Margin, -Margin, -Margin)), text, wrapping());
        painter->restore();
    }

private:
    static constexpr int Margin = 2;
    static QTextOption wrapping()
    {
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        // Breaks at blanks first, and inside a run without blanks only where nothing else fits.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return option;
    }

    QListWidget* m_list;
};
} // namespace

frmErrorList::frmErrorList(QWidget* parent)
    : FormWindow(QStringLiteral("frmErrorList"), parent),
      m_list(require<ListBox>(QStringLiteral("List1"))),
      m_label(require<labelctl::rkLABEL>(QStringLiteral("rkLABEL1")))
{
    // Must be taken before any resize: resizeEvent measures all growth from this size.
    m_layoutSize = size();
    // Can be made smaller than laid out, not so small that the rows vanish.
    setMinimumSize(m_layoutSize / 2);
    if (QWidget* list = control(QStringLiteral("List1"))) {
        m_layoutList = list->geometry();
        if (auto* box = qobject_cast<ListBox*>(list)) {
            // A long path or reason wraps onto further lines of its row.
            box->list()->setWordWrap(true);
            box->list()->setTextElideMode(Qt::ElideNone);
            box->list()->setResizeMode(QListView::Adjust);
            box->list()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The delegate is parented to the list widget, which owns it.
            box->list()->setItemDelegate(new WrappingRows(box->list()));
        }
    }
    if (QWidget* label = control(QStringLiteral("rkLABEL1")))
        m_layoutLabel = label->geometry();
    if (QWidget* copy = control(QStringLiteral("btnCopy")))
        m_layoutCopy = copy->geometry();
    if (QWidget* closer = control(QStringLiteral("btnClose")))
        m_layoutClose = closer->geometry();
    if (QWidget* save = control(QStringLiteral("btnSave"))) {
        m_layoutSave = save->geometry();
        save->hide(); // until there is a report
    }
    wire(QStringLiteral("btnClose"), &qelBUTTON::Click, &frmErrorList::btnClose_Click);
    wire(QStringLiteral("btnCopy"), &qelBUTTON::Click, &frmErrorList::btnCopy_Click);
    wire(QStringLiteral("btnSave"), &qelBUTTON::Click, &frmErrorList::btnSave_Click);
    // Default chooser; setReportPlaceChooser replaces it, for instance with one that needs no
    // dialog.
    m_chooseReportPlace = [this] { return askReportPlace(this); };
    // Escape closes the list wherever the focus is; Return does where no
    // button takes it for itself.
    setCancelAction([this] { close(); });
    // Both keys only close: there is nothing to confirm.
    setDefaultAction([this] { close(); });
}

QString frmErrorList::listedText() const
{
    QStringList lines;
    if (auto* box = qobject_cast<ListBox*>(control(QStringLiteral("List1"))))
        for (int i = 0; i < box->ListCount(); ++i)
            lines << box->List(i);
    // Rows are joined without a trailing newline; an empty list gives an empty string.
    return lines.join(QLatin1Char('\n'));
}

void frmErrorList::btnClose_Click() { close(); }

void frmErrorList::btnCopy_Click()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(listedText());
}

void frmErrorList::setReport(ReportWriter report)
{
    m_report = std::move(report);
    // Follows whether the writer is set, so a later empty report hides the button again.
    if (QWidget* save = control(QStringLiteral("btnSave")))
        save->setVisible(static_cast<bool>(m_report));
}

std::optional<std::string> frmErrorList::saveReportTo(const std::string& path) const
{
    // The dialog has asked before a file is replaced.
    return WriteReportFile(path, m_report, true);
}

void frmErrorList::btnSave_Click()
{
    // Nothing to save without a report, or nowhere to ask where to put it.
    if (!m_report || !m_chooseReportPlace)
        return;
    const QString place = m_chooseReportPlace();
    // An empty answer means the user cancelled.
    if (place.isEmpty())
        return;
    // The chosen name in the file system's own encoding, so the path reaches the disk as the
    // dialog gave it.
    const std::string path = QFile::encodeName(place).toStdString();
    // saveReportTo returns a reason only when writing failed.
    if (const auto why = saveReportTo(path))
        host::showMessage({this, QMessageBox::Warning, host::applicationTitle(),
                           tr("The report cannot be saved to '%1': %2.").arg(displayPath(path), displayPath(*why)),
                           QMessageBox::Ok});
}

QString frmErrorList::rowText(const FailedItem& item)
{
    // Bytes as the system gave them: a newline in a name must not look like two rows.
    QString row = QString::fromStdString(ShownMessage(item.last));
    // The separator and reason are added only when the record carries a reason.
    if (!item.last.reason.empty())
        row += QStringLiteral(" \u2014 ") + displayPath(item.last.reason);
    // A single attempt shows no count; three attempts add " (3 attempts)".
    if (item.attempts > 1)
        row += QLatin1Char(' ') + tr("(%1 attempts)").arg(item.attempts);
    if (const std::string hint = ExplainCause(item.last.cause); !hint.empty())
        row += QStringLiteral(" \u2014 ") + QString::fromStdString(hint);
    return row;
}

void frmErrorList::Fill(const ErrorLog& vErrors)
{
    bool errors = false;
    bool warnings = false;
    // One pass marks which severities occur; any severity other than Warning counts as an error.
    for (const FailureRecord& record : vErrors)
        (record.severity == Severity::Warning ? warnings : errors) = true;
    // Errors and warnings give both texts joined by a space, warnings alone give only
    // WarningExplanation, and no records give an empty caption.
    QString caption = errors ? Explanation() : QString();
    if (warnings)
        caption += (errors ? QStringLiteral(" ") : QString()) + WarningExplanation();
    if (m_label)
        m_label->setCaption(caption);
    if (!m_list)
        return;
    // Cleared first so a second Fill replaces the rows instead of adding to them.
    m_list->Clear();
    for (const FailedItem& item : FailedItems(vErrors))
        m_list->AddItem(rowText(item));
}

void frmErrorList::resizeEvent(QResizeEvent* event)
{
    FormWindow::resizeEvent(event);
    // Negative when the window is smaller than its layout. A 400×300 layout at 500×350 gives
    // 100×50: the list gains 100 in width and 50 in height, the label 100 in width, and each
    // button moves 100 right and 50 down.
    const QSize grown = size() - m_layoutSize;
    // An invalid rectangle means the control was not found when the window was built, so it is
    // left alone.
    if (QWidget* list = control(QStringLiteral("List1")); list && m_layoutList.isValid())
        list->setGeometry(m_layoutList.adjusted(0, 0, grown.width(), grown.height()));
    if (QWidget* label = control(QStringLiteral("rkLABEL1")); label && m_layoutLabel.isValid())
        label->setGeometry(m_layoutLabel.adjusted(0, 0, grown.width(), 0));
    // The buttons keep their place at the bottom right corner.
    if (QWidget* copy = control(QStringLiteral("btnCopy")); copy && m_layoutCopy.isValid())
        copy->setGeometry(m_layoutCopy.translated(grown.width(), grown.height()));
    if (QWidget* closer = control(QStringLiteral("btnClose")); closer && m_layoutClose.isValid())
        closer->setGeometry(m_layoutClose.translated(grown.width(), grown.height()));
    if (QWidget* save = control(QStringLiteral("btnSave")); save && m_layoutSave.isValid())
        save->setGeometry(m_layoutSave.translated(grown.width(), grown.height()));
}

} // namespace tessivane::windows
