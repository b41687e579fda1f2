#pragma once

#include <QObject>

namespace tessivane::model {
class ShredModel;
}

namespace tessivane::windows {

// While the model walks a tree off the windows' thread, the windows go on
// repainting but take no input: a click, a key or a wheel turn meanwhile is
// dropped, and the cursor says to wait. The list is not to change under the
// walk, nor a second walk to start.
class InputHold : public QObject {
    Q_OBJECT
public:
    explicit InputHold(model::ShredModel& model, QObject* parent = nullptr);
    ~InputHold() override;

    static bool isUserInput(const QEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hold();
    void release();

    bool m_holding = false;
};

} // namespace tessivane::windows
