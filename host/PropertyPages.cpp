/*
 * Gives a control's properties a tabbed editing dialog. A registry maps a class identifier to page
 * factories, and createPropertyPages builds fresh pages from it. Each page keeps its selection as
 * guarded pointers, so a control destroyed while the dialog is open drops out and is not left
 * dangling. The dialog adds one tab per page and listens to each page's changed flag to enable or
 * disable Apply. Apply and OK call apply() only on pages whose flag is set.
 */
#include "host/PropertyPages.h"

#include <QDialogButtonBox>
#include <QHash>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace host {

PropertyPage::PropertyPage(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {}

void PropertyPage::setSelectedControls(const QList<QObject*>& controls)
{
    // QPointer turns null when its control is deleted, so a stale selection reads as missing
    // rather than dangling.
    m_selected.clear();
    for (QObject* c : controls)
        m_selected << QPointer<QObject>(c);
    selectionChanged();
    // The flag is cleared after selectionChanged() so that a page which sets it while loading the
    // new values still starts out unchanged.
    setChanged(false);
}

const QList<QObject*>& PropertyPage::selectedControls() const
{
    // The cache is rebuilt on each call and skips deleted controls, so the returned reference
    // holds only until the next call.
    m_selectedPlain.clear();
    for (const QPointer<QObject>& c : m_selected)
        if (c)
            m_selectedPlain << c.data();
    return m_selectedPlain;
}

// This returns nullptr when the first control has been deleted, even if later ones still exist.
QObject* PropertyPage::firstSelected() const { return m_selected.isEmpty() ? nullptr : m_selected.first().data(); }

void PropertyPage::setChanged(bool on)
{
    // The signal goes out only on a real change, so the dialog's Apply state is not re-evaluated
    // for nothing.
    if (on == m_changed)
        return;
    m_changed = on;
    emit changedFlag(on);
}

void PropertyPage::apply()
{
    // Clearing the flag afterwards emits changedFlag(false), which lets the dialog disable Apply
    // once no page holds edits.
    applyChanges();
    setChanged(false);
}

namespace {
QHash<QString, std::vector<PageFactory>>& pageFactories()
{
    // A function-local static is built on first use, so registration works from any initialisation
    // order.
    static QHash<QString, std::vector<PageFactory>> factories;
    return factories;
}
} // namespace

void addPropertyPages(const QString& classId, std::vector<PageFactory> pages)
{
    // Registering the same classId again replaces its earlier list.
    pageFactories().insert(classId, std::move(pages));
}

std::vector<PropertyPage*> createPropertyPages(const QString& classId)
{
    std::vector<PropertyPage*> pages;
    // value() gives an empty list for an unregistered class, so no pages are made.
    for (const PageFactory& f : pageFactories().value(classId))
        pages.push_back(f());
    return pages;
}

PropertyPageDialog::PropertyPageDialog(std::vector<PropertyPage*> pages, const QList<QObject*>& selection,
                                       QWidget* parent)
    : QDialog(parent), m_pages(std::move(pages))
{
    setWindowTitle(tr("Property Pages"));
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    // addTab reparents each page into the tab widget, which then deletes it with the dialog.
    for (PropertyPage* page : m_pages) {
        m_tabs->addTab(page, page->title());
        connect(page, &PropertyPage::changedFlag, this, &PropertyPageDialog::updateApply);
    }
    layout->addWidget(m_tabs);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    m_apply = buttons->button(QDialogButtonBox::Apply);
    // OK applies before accept() so that edits are written before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        applyAll();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &PropertyPageDialog::applyAll);
    layout->addWidget(buttons);
    // This runs last because updateApply() dereferences m_apply, which must already be set.
    setSelection(selection);
}

void PropertyPageDialog::setSelection(const QList<QObject*>& selection)
{
    for (PropertyPage* page : m_pages)
        page->setSelectedControls(selection);
    updateApply();
}

void PropertyPageDialog::applyAll()
{
    for (PropertyPage* page : m_pages)
        if (page->changed())
            page->apply();
    updateApply();
}

void PropertyPageDialog::updateApply()
{
    bool any = false;
    for (PropertyPage* page : m_pages)
        any = any || page->changed();
    m_apply->setEnabled(any);
}

} // namespace host
