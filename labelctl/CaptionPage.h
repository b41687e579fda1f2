#pragma once
#include "labelctl/Export.h"

#include "host/PropertyPages.h"

class QLabel;
class QPlainTextEdit;

namespace labelctl {

/// The label's "Caption" page: the markup caption of the first selected
/// label in a multi-line box. Typing sets the changed flag; applying writes
/// the text to the label's "Caption" property by name.
class LABELCTL_EXPORT CaptionPage : public host::PropertyPage {
    Q_OBJECT
public:
    /// The page, empty until it is given a selection.
    explicit CaptionPage(QWidget* parent = nullptr);

    /// The box that holds the caption.
    QPlainTextEdit* txtCaption() const { return m_txtCaption; }

protected:
    /// Shows the caption of the first selected label.
    void selectionChanged() override;
    /// Writes the box's text to the first selected label's Caption.
    void applyChanges() override;

private:
    QLabel* m_lblCaption = nullptr;
    QPlainTextEdit* m_txtCaption = nullptr;
    bool m_filling = false;
};

} // namespace labelctl
