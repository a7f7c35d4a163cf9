"""The tones in a recording of the speaker: signed 16-bit mono samples.

A tone is a run of zero crossings at an even spacing; tones that follow each
other without a pause are told apart by the change of spacing, and a pause is a
stretch of near silence. Each tone is given as (first sample, samples, freq_hz).
"""
import array
import sys

QUIET = 300           # below this a sample counts as silence
PAUSE_SAMPLES = 24    # a longer quiet stretch ends a sound (0.5 ms at 48 kHz)


def read_samples(path):
    samples = array.array("h")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def sounds(samples):
    """(first, end) of every stretch of sound between pauses."""
    found, first, last_loud = [], None, None
    for i, x in enumerate(samples):
        if abs(x) < QUIET:
            if first is not None and i - last_loud > PAUSE_SAMPLES:
                found.append((first, last_loud + 1))
                first = None
            continue
        if first is None:
            first = i
        last_loud = i
    if first is not None:
        found.append((first, last_loud + 1))
    return found


def spacing_runs(samples, first, end):
    """Runs of zero crossings at an even spacing: lists of crossing positions."""
    crossings, sign = [], 0
    for i in range(first, end):
        here = (samples[i] > 0) - (samples[i] < 0)
        if here and sign and here != sign:
            crossings.append(i)
        sign = here or sign
    runs = []
    for c in crossings:
        if runs and len(runs[-1]) >= 2:
            run = runs[-1]
            mean = (run[-1] - run[0]) / (len(run) - 1)
            if abs((c - run[-1]) - mean) <= max(0.25 * mean, 2):
                run.append(c)
                continue
            # A change of spacing starts a new tone at the last crossing.
            runs.append([run[-1], c])
        elif runs:
            runs[-1].append(c)
        else:
            runs.append([c])
    # A single odd interval at a change of tone is no tone of its own.
    return [r for r in runs if len(r) >= 3]


def tones(samples, rate_hz):
    found = []
    for first, end in sounds(samples):
        runs = spacing_runs(samples, first, end)
        if not runs:
            continue
        freqs = [rate_hz * (len(r) - 1) / (2 * (r[-1] - r[0])) for r in runs]
        # Where one tone gives way to the next, the higher one's crossings mark
        # the change to within a few samples.
        bounds = [first]
        for k in range(1, len(runs)):
            bounds.append(runs[k - 1][-1] if freqs[k - 1] > freqs[k] else runs[k][0])
        bounds.append(end)
        for k, freq in enumerate(freqs):
            found.append((bounds[k], bounds[k + 1] - bounds[k], freq))
    return found


if __name__ == "__main__":
    rate = int(sys.argv[2]) if len(sys.argv) > 2 else 48000
    for start, length, freq in tones(read_samples(sys.argv[1]), rate):
        print(f"{start / rate:8.3f} s  {length / rate * 1000:6.1f} ms  {freq:8.1f} Hz")
