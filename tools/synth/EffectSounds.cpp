/*
 * Synthesises a fixed set of short clips from code alone. MakeEffectSounds walks kRecipes and, for
 * each row, makes a Sound of the row's length and a Noise from its seed, hands both to the row's
 * function, then calls Finish with the row's peak. A recipe layers modes, glides and filtered
 * noise into that one Sound at offsets in seconds, directly or through the Add helpers, and runs
 * Saturate or AddReverb, where it uses them, after the layers. Its Noise is a single stream, so
 * adding, removing or reordering a draw changes the later random values in that clip, though not
 * in the others.
 */
#include "EffectSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <tuple>
#include <utility>

namespace synth {

namespace {

using Kind = Biquad::Kind;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so Midi(93) is
// two octaves higher, 1760 Hz. Fractional notes work too.
double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A small bell: near-harmonic partials, the higher ones dying sooner.
constexpr Partial kBell[] = {
    {1, 1.0, 1}, {2.0, 0.35, 0.55}, {3.01, 0.16, 0.3}, {4.16, 0.1, 0.18}, {5.43, 0.05, 0.1}};

// A wooden board: few, low, quickly damped modes.
constexpr Partial kBoard[] = {
    {1, 1.0, 0.055}, {2.17, 0.6, 0.035}, {3.6, 0.38, 0.024}, {5.3, 0.22, 0.016}, {7.9, 0.12, 0.01}};

void AddBell(Sound& sound, double at, double hz, double gain, double ring) {
    sound.AddModes(at, Tuned(kBell, hz, ring), gain);
}

// A knock on a board: its modes and a soft contact.
void AddWoodKnock(Sound& sound, double at, double hz, double gain, Noise& noise) {
    sound.AddModes(at, Tuned(kBoard, hz), gain);
    sound.AddNoise(at, {.amplitude = 0.9 * gain, .attack = 0.0002, .decay = 0.004, .length = 0.03},
                   Steady(Kind::Lowpass, 2600), noise);
}

// A small piece of thin metal touching another: a key, a fitting.
void AddClink(Sound& sound, double at, double hz, double gain, Noise& noise) {
    // The initialisers in a braced list run left to right, so these three draws have a fixed
    // order, unlike draws in a call's arguments. The first decay falls between 0.063 and 0.117;
    // the last mode takes no draw.
    const std::array<Mode, 4> modes{{{hz, 1.0, 0.09 * noise.Between(0.7, 1.3)},
                                     {hz * 1.47, 0.6, 0.06 * noise.Between(0.7, 1.3)},
                                     {hz * 2.09, 0.4, 0.04 * noise.Between(0.7, 1.3)},
                                     {hz * 2.56, 0.25, 0.03}}};
    sound.AddModes(at, modes, gain);
    sound.AddNoise(at, {.amplitude = 0.5 * gain, .attack = 0.0001, .decay = 0.0015, .length = 0.01},
                   Steady(Kind::Highpass, 4000), noise);
}

// One tiny crack: a click of band-passed noise.
void AddCrack(Sound& sound, double at, double level, double hz, double decay, double length,
              Noise& noise) {
    sound.AddNoise(at, {.amplitude = level, .attack = 0.0001, .decay = decay, .length = length},
                   Steady(Kind::Bandpass, hz, 1.5), noise);
}

// Short clicks scattered over a stretch of time, sparser and softer towards
// its end: grit, splinters, sparks.
void AddCrackle(Sound& sound, double at, double spread, int count, double lowHz, double highHz,
                double gain, Noise& noise) {
    for (int i = 0; i < count; ++i) {
        // Squaring the draw crowds the clicks towards the start: half of the draws are below 0.5
        // and so land in the first quarter of the spread. With a spread of 1.1, u = 0.5 gives t =
        // 0.275.
        const double u = noise.Uniform();
        const double t = spread * u * u;
        // The last factor fades from 1 at the start to 0.2 at the end of the spread; at a quarter
        // of the way it is 0.8. The division means that spread must not be zero.
        const double level = gain * noise.Between(0.3, 1.0) * (1.0 - 0.8 * t / spread);
        const double hz = noise.Between(lowHz, highHz);
        const double decay = noise.Between(0.0008, 0.003);
        AddCrack(sound, at + t, level, hz, decay, 0.02, noise);
    }
}

// A plucked string (Karplus-Strong): a noise burst circulating in a delay as
// long as one period, softened a little on every round.
void AddPluck(Sound& sound, double at, double hz, double gain, double seconds, Noise& noise) {
    const int rate = sound.SampleRate();
    // The period is cut down to whole samples: at 44100 Hz, a 110 Hz string needs 400.9 and gets
    // 400. hz must not exceed the sample rate, or the loop would be empty and the modulo below
    // would divide by zero.
    std::vector<double> loop(static_cast<std::size_t>(rate / hz));
    double smooth = 0;
    for (double& value : loop) {
        // Each value is half the previous one and half fresh noise, which takes the edge off the
        // burst before it starts to circulate.
        smooth = 0.5 * smooth + 0.5 * noise.Next();
        value = smooth;
    }
    std::size_t index = 0;
    // The lambda advances index and rewrites loop on each call, so it relies on being called once
    // per sample, in time order.
    sound.Generate(at, seconds, [&](double t) {
        const std::size_t next = (index + 1) % loop.size();
        const double output = loop[index];
        // Averaging two neighbours wears down high harmonics faster than low ones, which gives the
        // plucked sound. The 0.996 is the loss per round: at 110 Hz, 0.45 seconds is about 50
        // rounds, and the factor alone still leaves some 82% of the level.
        loop[index] = 0.996 * 0.5 * (loop[index] + loop[next]);
        index = next;
        // Since the string is still sounding when its time is up, the last 20 ms are ramped down
        // to zero to avoid a click.
        return gain * output * std::min(1.0, (seconds - t) / 0.02);
    });
}

// A brass note: a sawtooth's harmonics that open up as the note swells, three
// voices a little apart (unequal, so they never cancel), vibrato once settled.
void AddBrass(Sound& sound, double at, double hz, double seconds, double gain) {
    const int rate = sound.SampleRate();
    // Keeps the highest harmonic at or below 45% of the sample rate, leaving room for detune and
    // vibrato before it would alias. At 22050 Hz, a 784 Hz note gives 9922.5 / 784 = 12.7, so 12
    // harmonics; low notes stop at 24.
    const int harmonics = std::min(24, static_cast<int>(rate * 0.45 / hz));
    constexpr double kRelease = 0.15;
    for (const auto& voice :
         {std::pair{-0.0012, 0.6}, std::pair{0.0, 1.0}, std::pair{0.0015, 0.6}}) {
        // Named copies: clang 14 cannot capture a structured binding in a lambda.
        const double detune = voice.first, weight = voice.second;
        // Starts the three voices at -1.2, 0 and 1.5 radians, so that their waveforms don't line
        // up at the onset.
        double phase = detune * 1000;
        sound.Generate(at, seconds + kRelease, [&](double t) {
            const double swell = std::min(1.0, t / 0.035);
            // The held note settles from its first swell towards 0.82, and the release starts from
            // that same 0.82. Its time constant is a quarter of kRelease, so four of them pass
            // before the end and about 2% of the level is left when generation stops.
            const double level = t < seconds ? swell * (0.82 + 0.18 * std::exp(-t / 0.08))
                                             : 0.82 * std::exp(-(t - seconds) / (kRelease / 4));
            const double vibrato = 1 + 0.003 * std::min(1.0, t / 0.3) * std::sin(kTwoPi * 5.5 * t);
            // The phase is summed sample by sample because vibrato changes the frequency;
            // multiplying the current frequency by t instead would make the waveform jump.
            phase += kTwoPi * hz * (1 + detune) * vibrato / rate;
            // Loudness drives the tone: a larger brightness lets the upper harmonics through. At
            // level 1 it is 6.5 and the fifth harmonic keeps exp(-4 / 6.5), about 0.54 of its
            // weight; near silence it is 1.5 and the same harmonic keeps 0.07.
            const double brightness = 1.5 + 5.0 * level;
            double sample = 0;
            for (int n = 1; n <= harmonics; ++n) {
                sample += std::sin(n * phase) / n * std::exp(-(n - 1) / brightness);
            }
            return gain * 0.45 * weight * level * sample;
        });
    }
}

// A soft, hollow voice (odd harmonics) that bends down at its end.
void AddMellow(Sound& sound, double at, double hz, double seconds, double gain, double bend) {
    const int rate = sound.SampleRate();
    double phase = 0;
    sound.Generate(at, seconds + 0.2, [&](double t) {
        // Rises over 40 ms, then decays with a 50 ms time constant once the note is over. The
        // extra 0.2 seconds asked of Generate are four of those constants, enough for the tail to
        // fall to about 2%.
        const double level =
            std::min(1.0, t / 0.04) * (t < seconds ? 1.0 : std::exp(-(t - seconds) / 0.05));
        const double fall = t > seconds * 0.6 ? bend * (t - seconds * 0.6) / (seconds * 0.4) : 0;
        const double vibrato = 0.006 * std::min(1.0, t / 0.4) * std::sin(kTwoPi * 4.5 * t);
        phase += kTwoPi * hz * std::pow(2.0, std::min(fall, bend) / 12.0) * (1 + vibrato) / rate;
        // Opens the tone from 0.6 to 1 at mid-note and closes it again, staying at 0.6 through the
        // tail. The exponent below makes this bite harder on higher harmonics: at 0.6, the ninth
        // is scaled by 0.6 to the fourth power, about 0.13, while the fundamental is untouched.
        const double wah = 0.6 + 0.4 * std::sin(std::numbers::pi * std::min(1.0, t / seconds));
        double sample = 0;
        for (int n = 1; n <= 9; n += 2) {
            sample += std::sin(n * phase) / (n * n) * std::pow(wah, (n - 1) / 2.0);
        }
        return gain * level * sample;
    });
}

void Tap(Sound& sound, Noise& noise) {
    sound.AddGlide(
        0, {.startHz = 1500, .endHz = 650, .glide = 0.012, .decay = 0.02, .attack = 0.0008});
    sound.AddNoise(0, {.amplitude = 0.25, .attack = 0.0003, .decay = 0.003, .length = 0.01},
                   Steady(Kind::Highpass, 3000), noise);
}

// Three bells climb a major triad (E, G sharp, B) 50 ms apart, each a little louder than the one
// before and the last ringing longest. The recipe takes no random draws, but keeps the Noise
// parameter so that it fits Recipe's function pointer.
void Coin(Sound& sound, Noise&) {
    AddBell(sound, 0.0, Midi(88), 0.8, 0.18);
    AddBell(sound, 0.05, Midi(92), 0.9, 0.18);
    AddBell(sound, 0.1, Midi(95), 1.0, 0.22);
    sound.AddReverb(0.3, 0.4, 0.15);
}

void Key(Sound& sound, Noise& noise) {
    // Two shakes of a small ring of keys.
    for (const double shake : {0.0, 0.14}) {
        // Each clink starts within 70 ms of its shake, so the first group starts before 0.07 and
        // the second between 0.14 and 0.21. The gap between them is what makes two shakes audible.
        for (int i = 0; i < 4; ++i) {
            // One draw per statement: the order of a call's arguments is the compiler's.
            const double at = shake + noise.Between(0.0, 0.07);
            const double hz = noise.Between(2300, 3400);
            // The gain can be drawn inside the call because it is the only draw among the
            // arguments, and it is complete before AddClink's body takes its own.
            AddClink(sound, at, hz, noise.Between(0.4, 1.0), noise);
        }
    }
    AddBell(sound, 0.06, Midi(93), 0.35, 0.22);
    AddBell(sound, 0.16, Midi(100), 0.3, 0.25);
    sound.AddReverb(0.3, 0.4, 0.12);
}

void Arrow(Sound& sound, Noise& noise) {
    AddPluck(sound, 0.0, 110, 0.7, 0.45, noise);
    sound.AddNoise(0, {.amplitude = 0.8, .attack = 0.0005, .decay = 0.012, .length = 0.05},
                   Steady(Kind::Bandpass, 1800, 1.2), noise);
    sound.AddGlide(0, {.amplitude = 0.6, .startHz = 90, .endHz = 55, .glide = 0.03, .decay = 0.06});
    // The whoosh builds over 60 ms, after the string's snap, and its band slides down from 2500 to
    // 500 Hz. It ends at 0.46 seconds, inside the 0.6 the clip has.
    sound.AddNoise(0.01, {.amplitude = 1.4, .attack = 0.06, .decay = 0.15, .length = 0.45},
                   Sweep(Kind::Bandpass, 2500, 500, 1.5), noise);
}

void Rock(Sound& sound, Noise& noise) {
    sound.AddNoise(0, {.amplitude = 1.0, .attack = 0.0002, .decay = 0.004, .length = 0.02},
                   Steady(Kind::Highpass, 1500), noise);
    std::vector<Mode> modes;
    for (int i = 0; i < 10; ++i) {
        // The power spreads the frequencies evenly by octave rather than by hertz: a draw of 0.5
        // gives the geometric middle, about 1673 Hz, where a linear range would give 2350. The
        // braces again fix the order of the three draws.
        modes.push_back({700 * std::pow(4000.0 / 700, noise.Uniform()), noise.Between(0.2, 0.6),
                         noise.Between(0.008, 0.03)});
    }
    sound.AddModes(0, modes, 0.6);
    sound.AddGlide(0,
                   {.amplitude = 0.5, .startHz = 260, .endHz = 180, .glide = 0.02, .decay = 0.025});
    AddCrackle(sound, 0.01, 0.12, 8, 2000, 5000, 0.3, noise);
    sound.AddModes(0.03, std::array<Mode, 1>{{{3200, 0.15, 0.04}}});  // a chip flying off
}

void Wood(Sound& sound, Noise& noise) {
    AddWoodKnock(sound, 0, 330, 1.0, noise);
    sound.AddGlide(0,
                   {.amplitude = 0.4, .startHz = 160, .endHz = 130, .glide = 0.02, .decay = 0.03});
}

void WoodBreak(Sound& sound, Noise& noise) {
    sound.AddNoise(0, {.amplitude = 1.0, .attack = 0.0003, .decay = 0.01, .length = 0.06},
                   Steady(Kind::Bandpass, 2200, 0.8), noise);
    AddWoodKnock(sound, 0, 250, 0.9, noise);
    sound.AddNoise(0, {.amplitude = 0.6, .attack = 0.001, .decay = 0.08, .length = 0.4},
                   Sweep(Kind::Lowpass, 1500, 800), noise);
    // Splinters: small cracks, some with a bit of ringing wood.
    for (int i = 0; i < 18; ++i) {
        const double u = noise.Uniform();
        // Cracks fall between 0.01 and 0.51 seconds, thickest at the start: u = 0.5 gives 0.135.
        // That keeps t below the 0.6 in the next line, so the fade runs from about 0.98 down to
        // 0.15 and never turns negative.
        const double t = 0.01 + 0.5 * u * u;
        const double level = noise.Between(0.2, 0.6) * (1 - t / 0.6);
        const double hz = noise.Between(1500, 4500);
        const double decay = noise.Between(0.002, 0.006);
        AddCrack(sound, t, level, hz, decay, 0.03, noise);
        // This draw is taken for each crack, but the one for the ringing frequency only when the
        // test passes. Changing the 0.3 therefore shifts the random values of the splinters that
        // follow as well.
        if (noise.Uniform() < 0.3) {
            sound.AddModes(t,
                           std::array<Mode, 1>{{{noise.Between(600, 1800), level * 0.5, 0.015}}});
        }
    }
    // Pieces landing.
    AddWoodKnock(sound, 0.22, 280, 0.5, noise);
    AddWoodKnock(sound, 0.38, 350, 0.3, noise);
}

void GlassBreak(Sound& sound, Noise& noise) {
    sound.AddNoise(0, {.amplitude = 0.8, .attack = 0.0002, .decay = 0.006, .length = 0.03},
                   Steady(Kind::Highpass, 3000), noise);
    const std::array<Mode, 4> pane{
        {{2600, 0.5, 0.1}, {4150, 0.4, 0.08}, {5900, 0.3, 0.06}, {7700, 0.2, 0.04}}};
    sound.AddModes(0, pane, 0.8);
    sound.AddNoise(0, {.amplitude = 0.45, .attack = 0.001, .decay = 0.05, .length = 0.3},
                   Steady(Kind::Highpass, 2500), noise);
    // Shards: tiny bright pings, densest right after the break.
    for (int i = 0; i < 55; ++i) {
        const double u = noise.Uniform();
        // With u at most 1, a shard starts no later than 0.705 seconds, so the factor 1 - t below
        // stays above 0.29 and late shards are faint but still heard.
        const double t = 0.005 + 0.7 * u * u;
        const double level = noise.Between(0.05, 0.35) * (1 - t);
        const std::array<Mode, 2> shard{
            {{noise.Between(3000, 9500), level, noise.Between(0.01, 0.05)},
             {noise.Between(3000, 9500), level * 0.5, 0.02}}};
        sound.AddModes(t, shard);
    }
    // Bigger pieces landing later.
    for (int i = 0; i < 4; ++i) {
        const std::array<Mode, 2> piece{
            {{noise.Between(2000, 4000), 0.25, 0.06}, {noise.Between(4000, 6000), 0.12, 0.04}}};
        // The piece is built in its own statement, so its two frequencies are drawn before its
        // start time.
        sound.AddModes(noise.Between(0.4, 0.7), piece);
    }
    sound.AddReverb(0.3, 0.3, 0.1);
}

void BodyShot(Sound& sound, Noise& noise) {
    sound.AddGlide(
        0, {.amplitude = 1.0, .startHz = 300, .endHz = 120, .glide = 0.015, .decay = 0.045});
    sound.AddNoise(0, {.amplitude = 1.5, .attack = 0.0005, .decay = 0.02, .length = 0.12},
                   Sweep(Kind::Lowpass, 1400, 700, 0.9), noise);
    sound.AddNoise(0, {.amplitude = 0.5, .attack = 0.0002, .decay = 0.006, .length = 0.03},
                   Steady(Kind::Bandpass, 1400, 2), noise);
    sound.AddNoise(0, {.amplitude = 1.0, .attack = 0.0005, .decay = 0.015, .length = 0.06},
                   Steady(Kind::Bandpass, 800, 1), noise);
    // Comes last so that the thump and the noises are driven together as one sum; a layer added
    // after it would stay unsaturated.
    sound.Saturate(1.5);
}

void Lose(Sound& sound, Noise&) {
    // A falling line that sinks a little at its last note, over a quiet D minor.
    AddMellow(sound, 0.0, Midi(69), 0.28, 0.5, 0);
    // Each note lasts 0.28 seconds and the next begins 0.32 after it; AddMellow's 0.2 second tail
    // bridges the gap, so the line sounds joined.
    AddMellow(sound, 0.32, Midi(65), 0.28, 0.5, 0);
    AddMellow(sound, 0.64, Midi(62), 0.28, 0.5, 0);
    AddMellow(sound, 0.96, Midi(61), 1.0, 0.55, -0.6);
    // The chord enters together with the last melody note and is held as long. Its root, 50, gets
    // three times the gain of the others to carry the bass; the equality test is exact because the
    // notes are whole numbers.
    for (const double note : {50.0, 57.0, 62.0, 65.0}) {
        AddMellow(sound, 0.96, Midi(note), 1.0, note == 50.0 ? 0.3 : 0.1, 0);
    }
    sound.AddReverb(0.6, 0.5, 0.25);
}

void Win(Sound& sound, Noise& noise) {
    // "Ta-ta-ta-taaa" up to a held C major chord.
    AddBrass(sound, 0.0, Midi(67), 0.09, 0.7);
    // The three pickup notes start 0.11 seconds apart and are held for 0.09, so AddBrass's release
    // overlaps the next attack. They climb G, C, E towards the chord at 0.33.
    AddBrass(sound, 0.11, Midi(72), 0.09, 0.75);
    AddBrass(sound, 0.22, Midi(76), 0.09, 0.8);
    for (const double note : {60.0, 72.0, 76.0, 79.0}) {
        // The top note is the louder one, so the ear hears it as the end of the climbing melody
        // and the other three as its harmony.
        AddBrass(sound, 0.33, Midi(note), 1.3, note == 79.0 ? 0.7 : 0.45);
    }
    sound.AddGlide(0.33,
                   {.amplitude = 0.5, .startHz = 110, .endHz = 90, .glide = 0.05, .decay = 0.2});
    for (int i = 0; i < 3; ++i) {
        // Bells on C, E and G repeat the chord high above the brass, 70 ms apart. The loop count
        // must match the number of offsets in the array, which is indexed without a check.
        AddBell(sound, 0.4 + 0.07 * i, Midi(96 + std::array{0, 4, 7}[i]), 0.12, 0.4);
    }
    sound.AddNoise(0.33, {.amplitude = 0.06, .attack = 0.2, .decay = 0.4, .length = 1.4},
                   Steady(Kind::Highpass, 6000), noise);
    sound.AddReverb(0.6, 0.4, 0.22);
}

void Blast(Sound& sound, Noise& noise) {
    sound.AddNoise(0, {.amplitude = 1.0, .attack = 0.0005, .decay = 0.015, .length = 0.08},
                   Steady(Kind::Lowpass, 8000), noise);
    sound.AddNoise(0, {.amplitude = 1.6, .attack = 0.003, .decay = 0.35, .length = 1.2},
                   Sweep(Kind::Lowpass, 3000, 300, 0.8), noise);
    sound.AddGlide(0, {.amplitude = 0.5,
                       .startHz = 90,
                       .endHz = 40,
                       .glide = 0.2,
                       .decay = 0.5,
                       .attack = 0.004});
    // A long, very low rumble under the roar: it swells over 20 ms and lasts 1.9 seconds,
    // outliving the roar's 1.2.
    sound.AddNoise(0, {.amplitude = 1.5, .attack = 0.02, .decay = 0.7, .length = 1.9},
                   Sweep(Kind::Lowpass, 120, 90), noise);
    AddCrackle(sound, 0.1, 1.1, 35, 800, 3000, 0.4, noise);
    // Saturation precedes the reverb, so the blast itself is driven hard but its echoes are not
    // distorted again.
    sound.Saturate(2.0);
    sound.AddReverb(0.6, 0.5, 0.15);
}

void Drop(Sound& sound, Noise& noise) {
    const std::array<Mode, 5> box{{{180, 0.8, 0.1},
                                   {380, 0.7, 0.07},
                                   {620, 0.55, 0.05},
                                   {980, 0.35, 0.035},
                                   {1500, 0.2, 0.02}}};
    // Lands, bounces once, settles.
    const std::array<double, 3> at{0.0, 0.16, 0.27};
    // Runs parallel to the array of times: the loop counts by `at`, so both need the same length.
    // The level scales each layer of an impact, so the bounces keep the timbre of the landing.
    const std::array<double, 3> level{1.0, 0.35, 0.15};
    for (std::size_t i = 0; i < at.size(); ++i) {
        sound.AddGlide(
            at[i],
            {.amplitude = level[i], .startHz = 130, .endHz = 70, .glide = 0.04, .decay = 0.12});
        sound.AddModes(at[i], box, level[i]);
        sound.AddNoise(
            at[i], {.amplitude = 0.6 * level[i], .attack = 0.0003, .decay = 0.01, .length = 0.05},
            Steady(Kind::Lowpass, 1800), noise);
        // The fittings rattle on the landing and the bounce but not when the box settles. The 5 ms
        // delay lets the thud lead.
        if (i < 2) AddClink(sound, at[i] + 0.005, 2900, 0.12 * level[i], noise);
    }
}

void Open(Sound& sound, Noise& noise) {
    // The hinge: stick-slip pulses at a wavering rate, ringing the lid.
    const std::array<Mode, 3> hinge{{{620, 1.0, 0.012}, {1130, 0.6, 0.01}, {1870, 0.35, 0.008}}};
    for (double t = 0; t < 0.5;) {
        // Half a sine over the half second: the creak starts from silence, is loudest at 0.25 and
        // dies away again before the lid knocks at 0.52.
        const double swell = std::sin(std::numbers::pi * t / 0.5);
        sound.AddModes(t, hinge, 0.35 * swell * noise.Between(0.6, 1.0));
        // The next pulse comes one period later, at a rate between 20 and 110 per second for a
        // draw from 0 to 1. Gaps thus vary from about 9 to 50 ms. The rate must stay above zero,
        // or t would stop advancing and the loop would not end.
        t += 1.0 / (55 + 35 * std::sin(kTwoPi * 3.1 * t) + 20 * noise.Uniform());
    }
    AddWoodKnock(sound, 0.52, 200, 0.6, noise);
    // The treasure's glitter.
    for (int i = 0; i < 4; ++i) {
        // The glitter climbs C, E, G and the C above, one bell each 70 ms, starting just after the
        // knock.
        AddBell(sound, 0.55 + 0.07 * i, Midi(84 + std::array{0, 4, 7, 12}[i]), 0.35, 0.45);
    }
    sound.AddNoise(0.55, {.amplitude = 0.08, .attack = 0.2, .decay = 0.3, .length = 1.0},
                   Steady(Kind::Highpass, 6000), noise);
    sound.AddReverb(0.5, 0.4, 0.25);
}

void Bite(Sound& sound, Noise& noise) {
    const int rate = sound.SampleRate();
    // A rough growl: a wobbling low buzz, muffled.
    Sound growl(0.5, rate);
    double phase = 0;
    growl.Generate(0, 0.32, [&](double t) {
        // The pitch sways 12 Hz around 110, seven times a second, and the noise shakes it from
        // sample to sample, which roughens the buzz.
        const double hz = 110 + 12 * std::sin(kTwoPi * 7 * t) + 8 * noise.Next();
        phase += kTwoPi * hz / rate;
        double buzz = 0;
        for (int n = 1; n <= 12; ++n) buzz += std::sin(n * phase) / n;
        const double roughness = 0.7 + 0.3 * std::sin(kTwoPi * 30 * t);
        // Fades in over 30 ms and, from 0.24 seconds, out over 80, reaching zero just as
        // generation stops at 0.32.
        return buzz * roughness * std::min(1.0, t / 0.03) * std::min(1.0, (0.32 - t) / 0.08);
    });
    growl.Filter(Kind::Lowpass, 1200, 0.7);
    sound.Mix(growl, 0, 0.5);
    // Two chomps: crunches over a wet thud.
    for (const auto& [at, level] : {std::pair{0.08, 1.0}, std::pair{0.22, 0.7}}) {
        // A dozen cracks squeezed into 40 ms merge into one crunch instead of being heard apart.
        AddCrackle(sound, at, 0.04, 12, 1800, 3200, 1.0 * level, noise);
        sound.AddGlide(
            at,
            {.amplitude = 0.7 * level, .startHz = 200, .endHz = 90, .glide = 0.015, .decay = 0.03});
    }
}

void Cracker(Sound& sound, Noise& noise) {
    for (const auto& [at, level] :
         {std::pair{0.0, 1.0}, std::pair{0.18, 0.7}, std::pair{0.33, 0.55}}) {
        sound.AddNoise(at, {.amplitude = level, .attack = 0.0003, .decay = 0.008, .length = 0.05},
                       Steady(Kind::Lowpass, 5000), noise);
        sound.AddGlide(
            at,
            {.amplitude = 0.6 * level, .startHz = 180, .endHz = 80, .glide = 0.01, .decay = 0.03});
    }
    // Sixty sparks spread from 0.02 to 1.12 seconds, dense at first, fill the space between the
    // three bangs and trail on after them.
    AddCrackle(sound, 0.02, 1.1, 60, 3000, 8000, 0.4, noise);
    for (int i = 0; i < 10; ++i) {
        const double at = noise.Between(0.05, 0.9);
        sound.AddModes(at, std::array<Mode, 1>{{{noise.Between(4000, 8000), 0.12, 0.02}}});
    }
    sound.AddNoise(0.0, {.amplitude = 0.25, .attack = 0.005, .decay = 0.25, .length = 0.8},
                   Steady(Kind::Highpass, 2000), noise);
    sound.AddReverb(0.4, 0.4, 0.15);
}

void HeadShot(Sound& sound, Noise& noise) {
    sound.AddNoise(0, {.amplitude = 0.9, .attack = 0.0002, .decay = 0.006, .length = 0.03},
                   Steady(Kind::Bandpass, 1800, 1), noise);
    sound.AddModes(0, std::array<Mode, 2>{{{520, 1.0, 0.04}, {1230, 0.5, 0.03}}});
    sound.AddGlide(0,
                   {.amplitude = 0.6, .startHz = 200, .endHz = 110, .glide = 0.02, .decay = 0.04});
    // "Ding-ding": the reward.
    AddBell(sound, 0.03, Midi(93), 0.8, 0.3);
    // Seven semitones, a fifth, above the first bell and 60 ms behind it, at little more than half
    // its gain.
    AddBell(sound, 0.09, Midi(100), 0.45, 0.3);
    sound.AddReverb(0.4, 0.4, 0.2);
}

void Stand(Sound& sound, Noise& noise) {
    // Clothes moving, then the bow's leather grip.
    sound.AddNoise(0, {.amplitude = 1.0, .attack = 0.15, .decay = 0.12, .length = 0.4},
                   Sweep(Kind::Bandpass, 900, 2200, 0.8), noise);
    sound.AddNoise(0.05, {.amplitude = 0.2, .attack = 0.1, .decay = 0.08, .length = 0.3},
                   Steady(Kind::Highpass, 3000), noise);
    const std::array<Mode, 2> leather{{{380, 1.0, 0.01}, {900, 0.5, 0.008}}};
    // Six creaks at 12 ms steps, each delayed by up to 4 ms more. The jitter is smaller than the
    // step, so they stay in order while losing a mechanical regularity.
    for (int i = 0; i < 6; ++i)
        sound.AddModes(0.3 + 0.012 * i + 0.004 * noise.Uniform(), leather, 0.3);
    AddWoodKnock(sound, 0.38, 600, 0.2, noise);
}

void Scope(Sound& sound, Noise& noise) {
    const int rate = sound.SampleRate();
    sound.AddNoise(0, {.amplitude = 1.0, .attack = 0.12, .decay = 0.08, .length = 0.26},
                   Sweep(Kind::Bandpass, 500, 2000, 1.2), noise);
    double phase = 0;
    sound.Generate(0, 0.25, [&](double t) {
        // The tone glides from 400 Hz to 900 at 0.25 seconds. Its half-sine envelope is zero at
        // both ends, so it starts and stops without a click.
        phase += kTwoPi * (400 + 2000 * t) / rate;
        return 0.08 * std::sin(std::numbers::pi * t / 0.25) * std::sin(phase);
    });
    // The lens settling.
    sound.AddModes(0.24, std::array<Mode, 1>{{{3200, 0.3, 0.01}}});
    sound.AddNoise(0.24, {.amplitude = 0.3, .attack = 0.0001, .decay = 0.002, .length = 0.01},
                   Steady(Kind::Highpass, 4000), noise);
}

void Metal(Sound& sound, Noise& noise) {
    // A struck plate: its inharmonic modes ring long, the first two beating.
    constexpr double kBase = 700;
    // Two pairs lie close together: 0.9 Hz apart at the base and 1.3 Hz apart near 1116 Hz. Each
    // pair swells and fades at its difference, about once in 1.1 and 0.77 seconds, which makes the
    // ring shimmer. Higher modes die sooner, from 0.5 down to 0.1.
    const std::array<Mode, 12> plate{{{kBase, 1.0, 0.5},
                                      {kBase + 0.9, 0.5, 0.5},
                                      {kBase * 1.594, 0.8, 0.4},
                                      {kBase * 1.594 + 1.3, 0.4, 0.4},
                                      {kBase * 2.136, 0.6, 0.32},
                                      {kBase * 2.296, 0.7, 0.3},
                                      {kBase * 2.653, 0.5, 0.25},
                                      {kBase * 2.918, 0.45, 0.2},
                                      {kBase * 3.156, 0.4, 0.18},
                                      {kBase * 3.501, 0.3, 0.15},
                                      {kBase * 4.06, 0.25, 0.12},
                                      {kBase * 4.5, 0.2, 0.1}}};
    sound.AddModes(0, plate);
    sound.AddNoise(0, {.amplitude = 0.6, .attack = 0.0001, .decay = 0.003, .length = 0.02},
                   Steady(Kind::Highpass, 2500), noise);
    sound.AddReverb(0.2, 0.3, 0.08);
}

void StoneHit(Sound& sound, Noise& noise) {
    sound.AddGlide(0,
                   {.amplitude = 0.4, .startHz = 180, .endHz = 120, .glide = 0.02, .decay = 0.03});
    std::vector<Mode> stone;
    for (const double hz : {420.0, 690.0, 1010.0, 1380.0, 1820.0, 2450.0}) {
        // Shifts each mode by up to 3% so the stone doesn't sound tuned: 420 becomes 407 to 433.
        // The listed frequencies are far enough apart that the shifts can't swap two of them.
        stone.push_back(
            {hz * noise.Between(0.97, 1.03), noise.Between(0.4, 0.8), noise.Between(0.01, 0.025)});
    }
    sound.AddModes(0, stone);
    sound.AddNoise(0, {.amplitude = 0.6, .attack = 0.0002, .decay = 0.006, .length = 0.03},
                   Steady(Kind::Bandpass, 2000), noise);
    AddCrackle(sound, 0.005, 0.06, 4, 1500, 3500, 0.2, noise);
}

void BodyFall(Sound& sound, Noise& noise) {
    // Dull and soft, but with enough above 200 Hz to be heard on a phone.
    sound.AddGlide(0,
                   {.amplitude = 1.0, .startHz = 240, .endHz = 150, .glide = 0.02, .decay = 0.05});
    sound.AddNoise(0, {.amplitude = 1.4, .attack = 0.001, .decay = 0.03, .length = 0.1},
                   Sweep(Kind::Lowpass, 800, 500), noise);
}

// A voiced tone through the mouth: a buzz (all harmonics, falling off) whose
// pitch follows `hz(t)`, shaped by two vowel resonances.
template <class Pitch>
Sound Voiced(int rate, double seconds, Pitch&& hz, double firstFormant, double secondFormant) {
    // The raw buzz is kept untouched, since both resonances must be cut from the same source.
    Sound buzz(seconds, rate);
    double phase = 0;
    buzz.Generate(0, seconds, [&](double t) {
        // The pitch is asked for once per sample, in order, so `hz` may keep state between calls,
        // as ZombieGroan's jitter does.
        phase += kTwoPi * hz(t) / rate;
        double sample = 0;
        for (int n = 1; n <= 30; ++n) sample += std::sin(n * phase) / std::pow(n, 1.2);
        return sample;
    });
    Sound mouth(seconds, rate);
    for (const auto& [formant, gain] :
         {std::pair{firstFormant, 1.0}, std::pair{secondFormant, 0.5}}) {
        // Filter changes a Sound in place, so each resonance works on its own copy; without it,
        // the second would filter what the first had left. The two bands are then summed, the
        // upper at half gain.
        Sound band = buzz;
        band.Filter(Kind::Bandpass, formant, 4);
        mouth.Mix(band, 0, gain);
    }
    return mouth;
}

void ZombieGroan(Sound& sound, Noise& noise) {
    const int rate = sound.SampleRate();
    constexpr double kLength = 1.5;
    // A low, uneven moan: the pitch swells and sags with a wobble and a
    // shudder of roughness, the mouth closing from "aah" to "ooh" as breath
    // runs out.
    Sound voice(kLength, rate);
    // The first vowel runs from 0 to 0.9 seconds, the second from 0.75 to 1.5, which is kLength.
    // In the overlap the first is fading out while the second fades in, so the mouth seems to
    // change shape rather than switch.
    for (const auto& [partStart, partLength, vowel, weight] :
         {std::tuple{0.0, 0.9, std::pair{700.0, 1150.0}, 1.0},
          std::tuple{0.75, 0.75, std::pair{420.0, 850.0}, 0.8}}) {
        // Plain copies: lambdas may not capture structured bindings everywhere.
        const double start = partStart, length = partLength;
        double jitter = 0;
        Sound part = Voiced(
            rate, length,
            [&](double t) {
                // A leaky average of noise: each sample keeps 99.5% of the old value and adds 0.2
                // of a new draw. The result wanders slowly over a few hundred samples instead of
                // hissing, and starts from zero in each part.
                jitter = 0.995 * jitter + 0.005 * noise.Next() * 40;
                // Arches up and drifts down over the part: in the first, 88 Hz at the start, about
                // 100 in the middle and 72 at the end.
                const double contour = 88 + 20 * std::sin(std::numbers::pi * t / length) - 18 * t;
                // The wobble counts from the start of the whole moan, not of the part, so it keeps
                // its phase where the two overlap.
                return contour + 5 * std::sin(kTwoPi * 5.5 * (start + t)) + jitter;
            },
            vowel.first, vowel.second);
        Sound shaped(length, rate);
        const auto& samples = part.Samples();
        shaped.Generate(0, length, [&](double t) {
            const auto i = static_cast<std::size_t>(t * rate);
            // The roughness moves between 0.5 and 1, about 23 times a second; the slower inner
            // sine pushes its phase back and forth, so the rattle is uneven.
            const double rough =
                0.75 + 0.25 * std::sin(kTwoPi * 23 * t + 2 * std::sin(kTwoPi * 3 * t));
            const double level = std::min(1.0, t / 0.12) * std::min(1.0, (length - t) / 0.3);
            // The index is computed from the time, so the check gives silence rather than a read
            // past the end of the buffer.
            return i < samples.size() ? samples[i] * rough * level : 0.0;
        });
        voice.Mix(shaped, start, weight);
    }
    sound.Mix(voice, 0.02, 1.0);
    // Wet breath under it, and a throaty rattle at the start.
    sound.AddNoise(0.02, {.amplitude = 0.18, .attack = 0.15, .decay = 0.6, .length = 1.4},
                   Sweep(Kind::Bandpass, 900, 500, 1.2), noise);
    AddCrackle(sound, 0.04, 0.35, 18, 300, 900, 0.25, noise);
    sound.AddReverb(0.35, 0.5, 0.15);
}

void DroneHum(Sound& sound, Noise& noise) {
    const int rate = sound.SampleRate();
    // A seamless loop: every partial and wobble fits a whole number of times
    // in the clip, and noise is the same at the seam as anywhere.
    sound.SetWrapAround(true);
    // Taken from the real number of samples, so the generators fill the clip exactly once round,
    // even if its length was rounded.
    const double length = static_cast<double>(sound.Size()) / rate;
    // Four rotors a little apart in speed, so the buzz beats slowly; each a
    // bright buzz at its blade rate.
    for (const auto& [rotorHz, rotorGain] : {std::pair{240.0, 1.0}, std::pair{241.5, 0.9},
                                             std::pair{243.0, 0.8}, std::pair{238.5, 0.85}}) {
        // In the 2 second clip, a frequency closes the loop only if it is a multiple of 0.5 Hz:
        // 241.5 makes 483 whole turns, but 241.25 would make 482.5 and click at the seam. The same
        // holds for the 1.5 Hz wobble and the 45 Hz chopping below.
        const double hz = rotorHz, gain = rotorGain;  // lambdas may not capture bindings
        // A random starting phase keeps the four buzzes from peaking together, and doesn't disturb
        // the loop, since each still ends where it began.
        double phase = noise.Between(0, kTwoPi);
        sound.Generate(0, length, [&](double t) {
            phase += kTwoPi * hz / rate;
            const double wobble = 1 + 0.08 * std::sin(kTwoPi * 1.5 * t);
            double sample = 0;
            for (int n = 1; n <= 12; ++n) sample += std::sin(n * phase) / std::pow(n, 1.4);
            return 0.25 * gain * wobble * sample;
        });
    }
    // The air the blades push: band-passed hiss, chopped at the blade rate.
    Sound air(length, rate);
    // The air is a separate Sound, so it needs this setting for itself, before anything is
    // generated or filtered in it.
    air.SetWrapAround(true);
    air.Generate(0, length,
                 [&](double t) { return noise.Next() * (0.6 + 0.4 * std::sin(kTwoPi * 45 * t)); });
    air.Filter(Kind::Bandpass, 1400, 0.9);
    sound.Mix(air, 0, 0.5);
    sound.Filter(Kind::Lowpass, 3500, 0.7);
}

// Each clip: the room it is built in (Finish then cuts the silent tail), the
// seed of its noise, its peak level and its recipe; in the game's clip order.
struct Recipe {
    const char* name;  // the file name without its extension
    double seconds;
    std::uint64_t seed;
    double peak;
    void (*build)(Sound&, Noise&);
};

// The row order is the order of the returned clips, so a new row shifts those after it. Each row
// has its own seed, so retuning one recipe leaves the rest as they were. The length must cover the
// recipe's latest layer and its tail.
constexpr Recipe kRecipes[] = {
    {"tap", 0.12, 100, 0.5, Tap},
    {"coin", 1.0, 101, 0.6, Coin},
    {"key", 1.2, 102, 0.6, Key},
    {"arrow", 0.6, 103, 0.85, Arrow},
    {"rock", 0.35, 104, 0.8, Rock},
    {"wood", 0.3, 105, 0.8, Wood},
    {"woodBreak", 0.85, 106, 0.85, WoodBreak},
    {"glassBreak", 1.2, 107, 0.8, GlassBreak},
    {"bodyShot", 0.35, 108, 0.85, BodyShot},
    {"lose", 3.0, 109, 0.75, Lose},
    {"win", 3.0, 110, 0.85, Win},
    {"blast", 2.6, 111, 0.8, Blast},
    {"drop", 0.75, 112, 0.85, Drop},
    {"open", 2.2, 113, 0.75, Open},
    {"bite", 0.5, 114, 0.8, Bite},
    {"Cracker", 1.6, 115, 0.85, Cracker},
    {"HeadShot", 1.3, 116, 0.8, HeadShot},
    {"stand", 0.5, 117, 0.45, Stand},
    {"scope", 0.35, 118, 0.45, Scope},
    {"Metal", 1.8, 119, 0.7, Metal},
    {"WoodHit", 0.3, 120, 0.8, StoneHit},  // the clip name; it sounds for props of stone and metal
    {"Body", 0.25, 121, 0.7, BodyFall},
    // The ambient sounds of a level: their own sources, not the effect list.
    {"zombie", 1.9, 122, 0.8, ZombieGroan},
    {"drone", 2.0, 123, 0.6, DroneHum},
};

}  // namespace

std::vector<NamedSound> MakeEffectSounds(int sampleRate) {
    std::vector<NamedSound> sounds;
    for (const Recipe& recipe : kRecipes) {
        Sound sound(recipe.seconds, sampleRate);
        // A new Noise for each clip makes its sound depend on its own row alone, not on its place
        // in the table.
        Noise noise(recipe.seed);
        recipe.build(sound, noise);
        sound.Finish(recipe.peak);
        // Moved rather than copied, as the samples aren't needed here again; `sound` must not be
        // used after this.
        sounds.push_back({recipe.name, std::move(sound)});
    }
    return sounds;
}

}  // namespace synth
