// Wrapping and drawing a long caption in the markup label.
//
//   tessivane-bench-label-wrap [KILOBYTES] [RUNS]
//
// A caption of KILOBYTES (default 100) of words of 1 to 9 letters, drawn
// from a fixed seed so every run measures the same text, goes into a
// 300 x 100 label with WordWrap on; each run sets the caption afresh and
// times the refresh (parse, wrap, draw). The same is then measured with
// Autosize on as well (the label grows to all its lines and wraps twice).
// Prints the median and the slowest run of each, in milliseconds.
#include "labelctl/rkLABEL.h"

#include "host/SystemColours.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString makeCaption(int bytes)
{
    QRandomGenerator random(20261213);
    QString caption;
    caption.reserve(bytes + 16);
    while (caption.size() < bytes) {
        const int letters = 1 + static_cast<int>(random.bounded(9));
        for (int i = 0; i < letters; ++i)
            caption += QChar(u'a' + static_cast<char16_t>(random.bounded(26)));
        caption += u' ';
    }
    caption.truncate(bytes);
    return caption.trimmed();
}

struct Timing {
    double median = 0;
    double slowest = 0;
};

Timing measure(const QString& caption, bool autosize, int runs)
{
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        labelctl::rkLABEL label;
        label.initProperties();
        label.resize(300, 100);
        label.setWordWrap(true);
        label.setAutosize(autosize);
        label.setCaption(QString());
        QElapsedTimer clock;
        clock.start();
        label.setCaption(caption); // parses, wraps and draws
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    host::applyFixedPalette();
    const int kib = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 9;
    const QString caption = makeCaption(kib * 1000);
    const auto words = caption.count(u' ') + 1;
    const Timing wrap = measure(caption, false, runs);
    const Timing grow = measure(caption, true, runs);
    std::printf("caption %lld characters, %lld words, %d runs\n", static_cast<long long>(caption.size()),
                static_cast<long long>(words), runs);
    std::printf("WordWrap, 300x100:            median %.1f ms, slowest %.1f ms\n", wrap.median, wrap.slowest);
    std::printf("WordWrap + Autosize, 300 wide: median %.1f ms, slowest %.1f ms\n", grow.median, grow.slowest);
    return 0;
}
