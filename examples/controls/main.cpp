// Each library control in a program of its own: made in code, and placed on
// a form drawn in Qt Designer (ControlsForm.ui, compiled by uic).
//
//   controls_example           shows the form
//   controls_example --check   makes each control, sets a property, reads it
//                              back and draws it; says what passed and
//                              exits 0 when all did

#include "ui_ControlsForm.h"

#include <facetkit/Register.h>
#include <facetkit/qelBUTTON.h>
#include <facetkit/qelNUMERIC.h>
#include <facetkit/qelWHEEL.h>
#include <labelctl/Register.h>
#include <labelctl/rkLABEL.h>
#include <sliderctl/Register.h>
#include <sliderctl/rkSLIDER.h>

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// A drawing with more than one colour in it: the control drew itself.
bool drewSomething(QWidget& control)
{
    // A grab that yields no image counts as not drawn.
    const QImage picture = control.grab().toImage();
    if (picture.isNull())
        return false;
    // Every pixel is compared with the top-left one, so a control painted in one flat colour fails
    // and any second colour passes.
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != first)
                return true;
    return false;
}

// One named check. Each passes function builds its own controls, so the checks share no state.
struct Check {
    const char* name;
    std::function<bool()> passes;
};

int runChecks()
{
    // Each control check sets a property, reads it back through its getter, and also requires that
    // the control drew something.
    const std::vector<Check> checks = {
        {"bevel button",
         [] {
             qelBUTTON button;
             button.resize(120, 32);
             button.setCaption(QStringLiteral("Delete"));
             return button.Caption() == QLatin1String("Delete") && drewSomething(button);
         }},
        {"numeric display",
         [] {
             qelNUMERIC display;
             display.resize(160, 48);
             display.setValue(42.5);
             // 42.5 is exact in binary, so == passes whenever the value is stored unchanged.
             return display.Value() == 42.5 && drewSomething(display);
         }},
        {"wheel",
         [] {
             qelWHEEL wheel;
             wheel.resize(120, 24);
             wheel.setMax(200);
             wheel.setValue(7);
             return wheel.Max() == 200 && wheel.Value() == 7 && drewSomething(wheel);
         }},
        {"markup label",
         [] {
             labelctl::rkLABEL label;
             label.resize(200, 40);
             label.setCaption(QStringLiteral("<b>bold</b> and plain"));
             return label.Caption() == QLatin1String("<b>bold</b> and plain") && drewSomething(label);
         }},
        {"slider",
         [] {
             sliderctl::rkSLIDER slider;
             slider.resize(200, 32);
             // Min and Max are set before Value, so 12 is set inside the range 8..50.
             slider.setMin(8);
             slider.setMax(50);
             slider.setValue(12);
             return slider.Value() == 12 && drewSomething(slider);
         }},
        {"form from Designer",
         [] {
             QWidget form;
             Ui::ControlsForm ui;
             ui.setupUi(&form);
             // Every part is evaluated here, when the vector is built. Each one compares a value
             // from ControlsForm.ui with what setupUi left on the control, or checks that the
             // control drew something.
             const std::vector<std::pair<const char*, bool>> parts = {
                 {"label caption", ui.markupLabel->Caption() == QLatin1String("Type <b>Confirm Delete</b> to go on")},
                 {"button caption", ui.bevelButton->Caption() == QLatin1String("Delete")},
                 {"button colour", ui.bevelButton->BackColour() == 0xC0C0C0},
                 {"button shape", ui.bevelButton->Appearance() == qelBUTTON::Capsule},
                 {"button pointer", ui.bevelButton->MousePointer() == host::MousePointers::Arrow},
                 {"display value", ui.numericDisplay->Value() == 42.5},
                 {"wheel maximum and shape", ui.wheel->Max() == 200 && ui.wheel->FrameShape() == qelWHEEL::Capsule},
                 {"slider range and value",
                  ui.slider->Min() == 0 && ui.slider->Max() == 50 && ui.slider->Value() == 12},
                 {"button drawn", drewSomething(*ui.bevelButton)},
                 {"label drawn", drewSomething(*ui.markupLabel)},
                 {"slider drawn", drewSomething(*ui.slider)},
             };
             bool all = true;
             for (const auto& [part, ok] : parts) {
                 // Whichever part failed, the slider's range and value are printed next to its
                 // name.
                 if (!ok)
                     std::printf("  form: %s differs (slider %d..%d at %d)\n", part, ui.slider->Min(), ui.slider->Max(),
                                 ui.slider->Value());
                 // all stays false after the first failure, but the loop goes on, so every failing
                 // part is printed.
                 all = all && ok;
             }
             return all;
         }},
    };
    int passed = 0;
    for (const Check& check : checks) {
        const bool ok = check.passes();
        std::printf("%s: %s\n", check.name, ok ? "passed" : "FAILED");
        passed += ok ? 1 : 0;
    }
    std::printf("%d passed, %d failed\n", passed, int(checks.size()) - passed);
    // The exit code is 0 only when every check passed. For example, 5 of 6 prints "5 passed, 1
    // failed" and returns 1.
    return passed == int(checks.size()) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // What a host does once: the controls' classes, property pages and
    // accessibility become known.
    facetkit::registerClasses();
    labelctl::registerClasses();
    sliderctl::registerClasses();

    // --check anywhere among the arguments runs the checks instead of showing the form. The
    // registration above happens first either way.
    if (app.arguments().contains(QStringLiteral("--check")))
        return runChecks();

    QWidget form;
    Ui::ControlsForm ui;
    ui.setupUi(&form);
    // Each Change from the slider copies its integer value into the display, so the two stay in
    // step while the form is shown.
    QObject::connect(ui.slider, &sliderctl::rkSLIDER::Change, ui.numericDisplay,
                     [&ui] { ui.numericDisplay->setValue(ui.slider->Value()); });
    // form and ui live on main's stack, so the lambda's reference to ui stays valid until exec
    // returns.
    form.show();
    return app.exec();
}
