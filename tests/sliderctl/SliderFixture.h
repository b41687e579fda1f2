/*
 * Builds one rkSLIDER inside its own top-level QWidget and counts the slider's Change signals in
 * changes. The helpers set a range and a value and then zero that count, so a test sees only the
 * Change signals its own steps raise.
 */
#pragma once
#include "sliderctl/rkSLIDER.h"

#include <QWidget>
#include <memory>

// A slider on a window of its own, created as a designer would place it.
struct SliderOnWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    sliderctl::rkSLIDER* slider = nullptr;
    int changes = 0;

    explicit SliderOnWindow(QSize size = {297, 25}, QPoint at = {0, 0}, QSize windowSize = {})
    {
        window->resize(windowSize.isEmpty() ? size : windowSize);
        slider = new sliderctl::rkSLIDER(window.get());
        slider->initProperties();
        slider->setGeometry(QRect(at, size));
        QObject::connect(slider, &sliderctl::rkSLIDER::Change, [this] { ++changes; });
    }

    // The main window's pass-count slider.
    void mainWindowSettings(int value = 8)
    {
        slider->setBackColor(0x00FFC0C0);
        slider->setHighlightColor(0x80000014);
        slider->setTicks(50);
        slider->setMax(50);
        slider->setMin(8);
        slider->setValue(value);
        changes = 0;
    }

    void range(int min, int max, int value)
    {
        slider->setMax(max);
        // Max is set before Min because the Min setter keeps Min below the current Max.
        slider->setMin(min);
        slider->setValue(value);
        changes = 0;
    }
};
