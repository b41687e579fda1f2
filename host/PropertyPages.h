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
    explicit PropertyPage(const QString& title, QWidget* parent = nullptr);

    QString title() const { return m_title; }

    void setSelectedControls(const QList<QObject*>& controls);
    const QList<QObject*>& selectedControls() const;
    QObject* firstSelected() const;

    bool changed() const { return m_changed; }
    void setChanged(bool on);

    /// Writes the page's edits into the selection and clears the changed flag.
    void apply();

signals:
    void changedFlag(bool on);

protected:
    /// When the selection changes (also when the page is first shown).
    virtual void selectionChanged() {}
    virtual void applyChanges() {}

private:
    QString m_title;
    QList<QPointer<QObject>> m_selected;
    mutable QList<QObject*> m_selectedPlain;
    bool m_changed = false;
};

/// The pages of a class identifier, in the order they are shown.
using PageFactory = std::function<PropertyPage*()>;
HOST_EXPORT void addPropertyPages(const QString& classId, std::vector<PageFactory> pages);
HOST_EXPORT std::vector<PropertyPage*> createPropertyPages(const QString& classId);

/// A dialog holding pages as tabs with OK, Cancel and Apply; Apply is enabled
/// while a page has unapplied changes, OK applies them and closes.
class HOST_EXPORT PropertyPageDialog : public QDialog {
    Q_OBJECT
public:
    PropertyPageDialog(std::vector<PropertyPage*> pages, const QList<QObject*>& selection, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    QPushButton* applyButton() const { return m_apply; }
    const std::vector<PropertyPage*>& pages() const { return m_pages; }
    void setSelection(const QList<QObject*>& selection);

    void applyAll();

private:
    void updateApply();

    std::vector<PropertyPage*> m_pages;
    QTabWidget* m_tabs = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace host
