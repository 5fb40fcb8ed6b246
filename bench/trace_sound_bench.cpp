// From a key of the trace mode to its sound: the main window offscreen with the start values drawn
// and the trace mode on, a key sent to the picture as the window system sends it, and the time
// until the sound module's sink has handed the first samples of the point's tone to the sound
// server (its Play returns after the first write), plus the sink's buffer at the format's rate
// (QAudioSink::bufferSize): the samples written first are heard at the latest that much later.
// Against the budget of 50 ms, and against the sink alone playing the same tone (no window, no
// key). The first key of a fresh program also loads the sound module (size and SHA-256 checked,
// Qt Multimedia and the sound server's client loaded and connected): measured apart, in as many
// fresh processes as asked.
//
// Usage: trace_sound_bench [KEYS] [FRESH_PROCESSES]   (defaults 200 and 10; needs a sound server:
//        without one it says so and measures the way to the sink's refusal)
//        trace_sound_bench --first                     (one fresh process: its first key only)
// The module is taken from the program's folder (build/*/app).

#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/audio_sink.h"
#include "ui/fonts.h"
#include "ui/loaded_module.h"
#include "ui/sound.h"

#include "core/sound.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 50;

QString ModuleFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../app"));
}

class TimedSink;
// The sink the window plays through now.
TimedSink *timed = nullptr;

// The module's sink, with the moment its Play returned.
class TimedSink final : public ui::SoundSink {
public:
    explicit TimedSink(ui::SoundSink *sink) : sink_(sink) {}
    ~TimedSink() override { timed = nullptr; }
    bool Play(const QByteArray &pcm) override
    {
        played = sink_->Play(pcm);
        handed = Clock::now();
        return played;
    }
    void Stop() override { sink_->Stop(); }
    ui::AudioSink *audio() const { return dynamic_cast<ui::AudioSink *>(sink_.get()); }

    Clock::time_point handed;
    bool played = false;

private:
    std::unique_ptr<ui::SoundSink> sink_;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// A key to the focused control as the window system delivers it, and the time until the sink
// had the sound.
double KeyToSink(Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QWidget *focused = QApplication::focusWidget();
    const Clock::time_point start = Clock::now();
    QApplication::sendEvent(focused, &press);
    const double ms = Ms(timed->handed - start);
    QApplication::sendEvent(focused, &release);
    return ms;
}

struct Window {
    ui::TForm1 form;
    Window()
    {
        ui::Form1 = &form;
        form.show();
        QApplication::processEvents();
        form.Button1->click();
        QApplication::processEvents();
    }
    ~Window() { ui::Form1 = nullptr; }
};

void UseTheModulesSink(ui::SoundSinkFunction make)
{
    ui::UseSoundSink([make] {
        auto sink = std::make_unique<TimedSink>(make());
        timed = sink.get();
        return sink;
    });
}

// A fresh program's first key, Alt+G with the start values drawn: the module loaded on the way, as
// the program loads it, the trace mode entered and the first point's tone handed to the sink.
int FirstKey()
{
    ui::UseSoundSink([] {
        const ui::SoundSinkFunction make =
            ui::LoadSoundModule({ModuleFolder()}, ui::BuiltSoundModule);
        auto sink = std::make_unique<TimedSink>(make != nullptr ? make() : nullptr);
        timed = sink.get();
        return sink;
    });
    Window window;
    window.form.Edit1->setFocus();
    const Clock::time_point start = Clock::now();
    QTest::keyClick(window.form.Edit1, Qt::Key_G, Qt::AltModifier);
    if (timed == nullptr)
        return 1;
    std::printf("first_ms=%.2f played=%d\n", Ms(timed->handed - start), timed->played ? 1 : 0);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool first = argc > 1 && std::string_view(argv[1]) == "--first";
    const int keys = !first && argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
    const int fresh = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    QApplication app(argc, argv);
    ui::SetApplicationTitle();
    ui::InstallFontSubstitutes();
    QApplication::setFont(ui::DesignWindowFont());
    if (first)
        return FirstKey();

    const ui::SoundSinkFunction make = ui::LoadSoundModule({ModuleFolder()}, ui::BuiltSoundModule);
    if (make == nullptr) {
        std::fprintf(stderr, "no whole sound module in %s\n", qPrintable(ModuleFolder()));
        return 1;
    }
    UseTheModulesSink(make);
    Window window;
    window.form.Prochazetgraf1->trigger(); // the trace mode on: the module's sink made and started
    QApplication::processEvents();
    if (timed == nullptr)
        return 1;
    const bool device = timed->played;

    // Alternately right and left: every key moves, so every key plays a tone.
    std::vector<double> windowMs;
    for (int i = 0; i < keys; ++i) {
        windowMs.push_back(KeyToSink(i % 2 == 0 ? Qt::Key_Right : Qt::Key_Left));
        QApplication::processEvents();
    }
    const qsizetype buffer = timed->audio() != nullptr ? timed->audio()->BufferBytes() : 0;
    const double bufferMs = device ? 1000.0 * double(buffer) / (48000.0 * 4) : 0;

    // The sink alone: the same tone's bytes handed straight to it.
    const QByteArray tone = ui::SoundBytes(core::SoundBuffer{
        std::vector<std::int16_t>(std::size_t(core::sound::kPointFrames) * 2, 1000)});
    std::unique_ptr<ui::SoundSink> alone(make());
    std::vector<double> aloneMs;
    for (int i = 0; i < keys; ++i) {
        const Clock::time_point start = Clock::now();
        alone->Play(tone);
        aloneMs.push_back(Ms(Clock::now() - start));
        QApplication::processEvents();
    }
    alone.reset();

    // Fresh programs: their first key, the module loaded on the way.
    std::vector<double> firstMs;
    for (int i = 0; i < fresh; ++i) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first")});
        process.waitForFinished(60000);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const qsizetype at = out.indexOf(QStringLiteral("first_ms="));
        if (at >= 0)
            firstMs.push_back(out.mid(at + 9).section(QLatin1Char(' '), 0, 0).toDouble());
    }

    const double windowMedian = Median(windowMs);
    const double windowMax = *std::max_element(windowMs.begin(), windowMs.end());
    const double aloneMedian = Median(aloneMs);
    std::printf("sound device: %s; the sink's buffer %lld bytes = %.1f ms at 48 kHz, 2 x 16 bit\n",
                device ? "yes" : "none (the sink refuses at once)", (long long)buffer, bufferMs);
    std::printf("| measure | median | max | + buffer | vs. budget %.0f ms |\n", kBudgetMs);
    std::printf("|---|---|---|---|---|\n");
    std::printf("| key to the first samples handed to the sound server (%d keys) | %.2f ms | "
                "%.2f ms | %.2f ms | %.2fx |\n",
                keys, windowMedian, windowMax, windowMedian + bufferMs,
                (windowMedian + bufferMs) / kBudgetMs);
    std::printf("| the sink alone, the same tone (%d plays) | %.2f ms | | %.2f ms | %.2fx |\n",
                keys, aloneMedian, aloneMedian + bufferMs, (aloneMedian + bufferMs) / kBudgetMs);
    if (!firstMs.empty())
        std::printf("| a fresh program's first key, the module loaded on the way (%zu processes) | "
                    "%.2f ms | %.2f ms | %.2f ms | %.2fx |\n",
                    firstMs.size(), Median(firstMs),
                    *std::max_element(firstMs.begin(), firstMs.end()), Median(firstMs) + bufferMs,
                    (Median(firstMs) + bufferMs) / kBudgetMs);
    if (device)
        std::printf("window path / sink alone: %.2fx\n", windowMedian / aloneMedian);
    else
        std::printf("no sound server answered: the times are the way to the sink's refusal\n");
    return 0;
}
