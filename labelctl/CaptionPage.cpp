/*
 * Shows the first selected object's Caption property in an editable box and writes the box back on
 * apply. selectionChanged fills the box with m_filling raised, so the textChanged handler can tell
 * a fill from typing and marks the page changed only for typing.
 */
#include "labelctl/CaptionPage.h"
#include "labelctl/PageLayout.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVariant>

namespace labelctl {

CaptionPage::CaptionPage(QWidget* parent) : host::PropertyPage(QStringLiteral("Caption"), parent)
{
    setObjectName(QStringLiteral("Caption"));
    setMinimumSize(pageSize());
    m_lblCaption = new QLabel(QStringLiteral("Caption:"), this);
    m_lblCaption->setObjectName(QStringLiteral("lblCaption"));
    m_lblCaption->setGeometry(twipsRect(135, 165, 2700, 240));
    m_txtCaption = new QPlainTextEdit(this);
    m_txtCaption->setObjectName(QStringLiteral("txtCaption"));
    m_txtCaption->setGeometry(twipsRect(135, 420, 5640, 2940));
    connect(m_txtCaption, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            setChanged(true);
    });
}

void CaptionPage::selectionChanged()
{
    m_filling = true;
    const QObject* first = firstSelected();
    // With nothing selected, the box is cleared.
    m_txtCaption->setPlainText(first ? first->property("Caption").toString() : QString());
    m_filling = false;
}

void CaptionPage::applyChanges()
{
    if (QObject* first = firstSelected())
        first->setProperty("Caption", m_txtCaption->toPlainText());
}

} // namespace labelctl
