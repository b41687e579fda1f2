#pragma once
#include "host/Export.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QPushButton;
class QTabWidget;

namespace host {

/// A property page of a control library: a widget that edits properties of
/// the selected controls. The host hands it the selection (only the first
/// control is used by our pages), the page sets its changed flag when the
/// user edits something, and the host asks it to apply the changes.
class HOST_EXPORT PropertyPage : public QWidget {
    Q_OBJECT
public:
    /// A page with the tab title `title` and no selection.
    explicit PropertyPage(const QString& title, QWidget* parent = nullptr);

    /// The tab's title.
    QString title() const { return m_title; }

    /// Hands the page the selected controls; selectionChanged() follows.
    void setSelectedControls(const QList<QObject*>& controls);
    /// The selected controls that still exist.
    const QList<QObject*>& selectedControls() const;
    /// The first selected control; nullptr when there is none.
    QObject* firstSelected() const;

    /// Whether the page holds edits not yet applied.
    bool changed() const { return m_changed; }
    /// Sets the changed flag; changedFlag() tells the dialog.
    void setChanged(bool on);

    /// Writes the page's edits into the selection and clears the changed flag.
    void apply();

signals:
    /// The changed flag was set or cleared.
    void changedFlag(bool on);

protected:
    /// When the selection changes (also when the page is first shown).
    virtual void selectionChanged() {}
    /// Writes the page's edits into the selection (apply() calls it).
    virtual void applyChanges() {}

private:
    QString m_title;
    QList<QPointer<QObject>> m_selected;
    mutable QList<QObject*> m_selectedPlain;
    bool m_changed = false;
};

/// The pages of a class identifier, in the order they are shown.
using PageFactory = std::function<PropertyPage*()>;
/// Registers the pages of `classId`, in the order they are shown.
HOST_EXPORT void addPropertyPages(const QString& classId, std::vector<PageFactory> pages);
/// New pages of `classId` (none for a class without pages); the caller owns them.
HOST_EXPORT std::vector<PropertyPage*> createPropertyPages(const QString& classId);

/// A dialog holding pages as tabs with OK, Cancel and Apply; Apply is enabled
/// while a page has unapplied changes, OK applies them and closes.
class HOST_EXPORT PropertyPageDialog : public QDialog {
    Q_OBJECT
public:
    /// A dialog that takes `pages` (and owns them) and hands them `selection`.
    PropertyPageDialog(std::vector<PropertyPage*> pages, const QList<QObject*>& selection, QWidget* parent = nullptr);

    /// The tabs holding the pages.
    QTabWidget* tabs() const { return m_tabs; }
    /// The Apply button.
    QPushButton* applyButton() const { return m_apply; }
    /// The pages, in tab order.
    const std::vector<PropertyPage*>& pages() const { return m_pages; }
    /// Hands every page a new selection.
    void setSelection(const QList<QObject*>& selection);

    /// Applies every page's changes (what Apply and OK do).
    void applyAll();

private:
    void updateApply();

    std::vector<PropertyPage*> m_pages;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace host
