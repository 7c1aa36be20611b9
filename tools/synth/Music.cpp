#include "Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "Noise.h"

namespace synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kTempo = 84;  // beats per minute: unhurried
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 16;

double Seconds(double beats) {
    return beats * 60.0 / kTempo;
}
double Hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Note {
    double beat;  // from the start of the loop
    double beats;
    int pitch;  // MIDI note number
};

struct Chord {
    double beat;
    double beats;
    std::array<int, 3> voicing;  // close, so the pad moves by small steps
    int bass;
};

// C  Am F  G | C  Am F  G | Am F  C  G | F  G  Em Am Dm G, back to C.
const std::vector<Chord>& Chords() {
    static const std::vector<Chord> chords = [] {
        const Chord c{0, 4, {55, 60, 64}, 48}, am{0, 4, {57, 60, 64}, 45},
            f{0, 4, {57, 60, 65}, 41}, g{0, 4, {55, 59, 62}, 43}, em{0, 2, {55, 59, 64}, 40},
            dm{0, 2, {57, 62, 65}, 38};
        std::vector<Chord> list;
        double beat = 0;
        for (Chord chord : {c, am, f, g, c, am, f, g, am, f, c, g, f, g, em,
                            Chord{0, 2, am.voicing, am.bass}, dm, Chord{0, 2, g.voicing, g.bass}}) {
            chord.beat = beat;
            beat += chord.beats;
            list.push_back(chord);
        }
        return list;
    }();
    return chords;
}

// Four phrases: a theme, its answer reaching higher, a slow song-like middle
// (played on the flute) and a turn that leads back to the theme.
const std::vector<Note>& Melody() {
    static const std::vector<Note> melody = [] {
        const std::vector<std::vector<Note>> bars = {
            {{0, 1.5, 67}, {1.5, 0.5, 69}, {2, 1, 67}, {3, 1, 64}},
            {{0, 1.5, 72}, {1.5, 0.5, 71}, {2, 2, 69}},
            {{0, 1, 69}, {1, 1, 72}, {2, 1.5, 77}, {3.5, 0.5, 76}},
            {{0, 2, 74}, {2, 1, 71}, {3, 1, 67}},
            {{0, 1.5, 67}, {1.5, 0.5, 69}, {2, 1, 67}, {3, 1, 72}},
            {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 72}, {3, 1, 69}},
            {{0, 1, 72}, {1, 1, 77}, {2, 1.5, 81}, {3.5, 0.5, 79}},
            {{0, 1, 74}, {1, 0.5, 76}, {1.5, 0.5, 74}, {2, 2, 71}},
            {{0, 3, 76}, {3, 1, 72}},
            {{0, 2, 69}, {2, 1, 72}, {3, 1, 74}},
            {{0, 2, 76}, {2, 1.5, 79}, {3.5, 0.5, 76}},
            {{0, 4, 74}},
            {{0, 1, 72}, {1, 1, 69}, {2, 1, 72}, {3, 1, 77}},
            {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 2, 71}},
            {{0, 1, 71}, {1, 1, 67}, {2, 1, 69}, {3, 1, 72}},
            {{0, 1, 74}, {1, 1, 72}, {2, 2, 71}},
        };
        std::vector<Note> notes;
        for (std::size_t bar = 0; bar < bars.size(); ++bar) {
            for (Note note : bars[bar]) {
                note.beat += static_cast<double>(bar * kBeatsPerBar);
                notes.push_back(note);
            }
        }
        return notes;
    }();
    return melody;
}

bool InMiddlePhrase(double beat) {
    return beat >= 8 * kBeatsPerBar && beat < 12 * kBeatsPerBar;
}

// Soft mallets: a round fundamental, a touch of the marimba's fourth partial.
constexpr Partial kMallet[] = {{1, 1.0, 0.6}, {2, 0.1, 0.4}, {3.98, 0.16, 0.15}, {9.2, 0.03, 0.04}};

// Harp strings: the octave and twelfth fade well before the fundamental.
constexpr Partial kHarp[] = {{1, 1.0, 0.6}, {2, 0.3, 0.25}, {3, 0.12, 0.15}};

// A mallet note, damped by hand once it has sounded for `seconds`.
void AddMallet(Sound& sound, double at, double hz, double seconds, double gain) {
    const std::vector<Mode> partials = Tuned(kMallet, hz);
    const double damped = seconds + 0.1;
    sound.Generate(at, damped + 0.7, [&](double t) {
        const double onset = std::min(1.0, t / 0.003);
        const double damping = t < damped ? 1.0 : std::exp(-(t - damped) / 0.15);
        double sample = 0;
        for (const Mode& mode : partials) {
            if (mode.frequency > sound.SampleRate() * 0.45) continue;
            sample +=
                mode.amplitude * std::exp(-t / mode.decay) * std::sin(kTwoPi * mode.frequency * t);
        }
        return gain * onset * damping * sample;
    });
}

// A breathy flute: nearly a sine, vibrato that grows in, a little air.
void AddFlute(Sound& sound, double at, double hz, double seconds, double gain, Noise& noise) {
    const int rate = sound.SampleRate();
    Biquad breath(Biquad::Kind::Bandpass, hz * 2, 2.0, rate);
    double phase = 0;
    constexpr double kAttack = 0.08, kRelease = 0.18;
    sound.Generate(at, seconds + kRelease, [&](double t) {
        const double rise = std::sin(0.5 * std::numbers::pi * std::min(1.0, t / kAttack));
        const double fall = t < seconds ? 1.0 : 1.0 - (t - seconds) / kRelease;
        const double level = rise * fall * (0.9 + 0.1 * std::exp(-t / 0.3));
        const double vibrato =
            1 + 0.0035 * std::clamp((t - 0.25) / 0.4, 0.0, 1.0) * std::sin(kTwoPi * 5 * t);
        phase += kTwoPi * hz * vibrato / rate;
        const double tone =
            std::sin(phase) + 0.12 * std::sin(2 * phase) + 0.04 * std::sin(3 * phase);
        return gain * level * (tone + 0.25 * breath.Process(noise.Next()));
    });
}

// A warm pad: three slightly detuned voices of a soft sawtooth, swelling in
// and out so chord changes blend.
void AddPad(Sound& sound, double at, double hz, double seconds, double gain, Noise& noise) {
    constexpr double kAttack = 0.6, kRelease = 0.9;
    for (const double cents : {-7.0, 0.0, 7.0}) {
        const double voiceHz = hz * std::pow(2.0, cents / 1200);
        const double start = kTwoPi * noise.Uniform();
        sound.Generate(at, seconds + kRelease, [&](double t) {
            const double rise = 0.5 - 0.5 * std::cos(std::numbers::pi * std::min(1.0, t / kAttack));
            const double fall =
                t < seconds ? 1.0
                            : 0.5 + 0.5 * std::cos(std::numbers::pi * (t - seconds) / kRelease);
            const double phase = start + kTwoPi * voiceHz * t;
            double sample = 0;
            for (int n = 1; n <= 6; ++n) sample += std::sin(n * phase) / std::pow(n, 1.6);
            return gain * rise * fall * sample;
        });
    }
}

// A round, plucked bass.
void AddBass(Sound& sound, double at, double hz, double seconds, double gain) {
    constexpr double kRelease = 0.08;
    sound.Generate(at, seconds + kRelease, [&](double t) {
        const double onset = std::min(1.0, t / 0.01);
        const double body = 0.55 + 0.45 * std::exp(-t / 0.25);
        const double release = t < seconds ? 1.0 : 1.0 - (t - seconds) / kRelease;
        const double phase = kTwoPi * hz * t;
        const double tone =
            std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
        return gain * onset * body * release * tone;
    });
}

void AddHarp(Sound& sound, double at, double hz, double gain) {
    sound.AddModes(at, Tuned(kHarp, hz), gain);
}

}  // namespace

Sound MakeMusic(int sampleRate) {
    const auto frames =
        static_cast<std::size_t>(std::llround(Seconds(kBars * kBeatsPerBar) * sampleRate));
    Sound music = Sound::OfFrames(frames, sampleRate);
    music.SetWrapAround(true);
    Noise noise(200);
    // Played, not sequenced: onsets a few milliseconds off the grid, uneven
    // touch. Each draw gets its own statement, as argument order is the compiler's.
    const auto loose = [&](double beat) { return Seconds(beat) + noise.Between(-0.004, 0.004); };
    const auto touch = [&] { return noise.Between(0.9, 1.05); };

    for (const Chord& chord : Chords()) {
        for (const int pitch : chord.voicing) {
            AddPad(music, Seconds(chord.beat), Hz(pitch), Seconds(chord.beats), 0.035, noise);
        }
        const bool firstPhrase = chord.beat < 4 * kBeatsPerBar;
        // The theme's first statement has a plain bass; later ones walk.
        std::vector<Note> line;
        if (chord.beats == 2) {
            line = {{0, 1.5, chord.bass}, {1.5, 0.5, chord.bass + 7}};
        } else if (firstPhrase) {
            line = {{0, 2, chord.bass}, {2, 2, chord.bass + 7}};
        } else {
            line = {{0, 1.5, chord.bass},
                    {1.5, 0.5, chord.bass},
                    {2, 1.5, chord.bass + 7},
                    {3.5, 0.5, chord.bass + 12}};
        }
        for (const Note& note : line) {
            const double at = loose(chord.beat + note.beat);
            AddBass(music, at, Hz(note.pitch), Seconds(note.beats) * 0.9, 0.2 * touch());
        }
        // The second half of the loop gets a harp rippling through the chord.
        if (chord.beat >= 8 * kBeatsPerBar) {
            constexpr std::array<int, 4> pattern{0, 1, 2, 1};
            for (int step = 0; step < chord.beats * 2; ++step) {
                const int pitch = chord.voicing[static_cast<std::size_t>(pattern[step % 4])] + 12;
                const double at = loose(chord.beat + step * 0.5);
                AddHarp(music, at, Hz(pitch), 0.09 * touch());
            }
        }
    }

    for (const Note& note : Melody()) {
        const double at = loose(note.beat);
        const double gain = touch();
        if (InMiddlePhrase(note.beat)) {
            AddFlute(music, at, Hz(note.pitch), Seconds(note.beats) * 0.95, 0.2 * gain, noise);
        } else {
            AddMallet(music, at, Hz(note.pitch), Seconds(note.beats), 0.3 * gain);
        }
    }

    // A quiet shaker on the eighths from the theme's answer on, leaning on the off-beats.
    for (int eighth = 4 * kBeatsPerBar * 2; eighth < kBars * kBeatsPerBar * 2; ++eighth) {
        const double level = (eighth % 2 == 1 ? 0.07 : 0.04) * touch();
        music.AddNoise(loose(eighth * 0.5),
                       {.amplitude = level, .attack = 0.003, .decay = 0.03, .length = 0.1},
                       Steady(Biquad::Kind::Highpass, 5000), noise);
    }

    music.AddReverb(0.75, 0.5, 0.3);
    music.Finish(0.7);
    return music;
}

}  // namespace synth
