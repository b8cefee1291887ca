// Plotting of sample arrays into graphics ports: y-traces kept as pixel columns, staircases,
// x-y polylines, segments and markers, for REAL, LONGREAL, 16-bit and 32-bit integer samples.
#include "toolkit/Traces.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "host/HostPorts.h"
#include "runtime/Buffer.h"
#include "toolkit/Graf.h"
#include "toolkit/GrafPixels.h"
#include "toolkit/GraphicsHeap.h"
#include "toolkit/OffscreenWindows.h"
#include "toolkit/Wind.h"

namespace Traces {

namespace {

// Set by Init before it calls the other modules, so a second or nested call returns at once.
bool initialised = false;

// The trace flags of a port.
enum Flag { Sparse = 0, XIncreasing = 1, Lines = 2, Markers = 3 };

// The samples per pixel from which a dense trace takes its columns in blocks.
constexpr double BlockLimit = 512;
// Pixel values are held here so that they fit the store's 16-bit pairs.
constexpr double PixelClamp = 32766;

// One pixel column (a, b) of a dense trace, or a point (x, y) of a sparse one.
struct Pair {
    // For a dense column, a is the pixel row of the lowest sample value and b that of the highest.
    // With a negative y scale a is therefore the larger number.
    std::int16_t a;
    std::int16_t b;
};

// v >= 32766 gives 32766, v <= -32766 gives -32766, else rounded (NaN gives 0).
std::int16_t ClampPixel(double v) {
    // A NaN fails both comparisons and goes on to the rounding; the infinities are caught here.
    if (v >= PixelClamp) {
        return static_cast<std::int16_t>(PixelClamp);
    }
    if (v <= -PixelClamp) {
        return static_cast<std::int16_t>(-PixelClamp);
    }
    return static_cast<std::int16_t>(Graf::RoundPixel(v));
}

// Toward zero, held within the clamp (NaN gives 0).
std::int32_t TruncPixel(double v) {
    // NaN is the only value unequal to itself. It has to be caught before the cast at the end,
    // because converting NaN to an integer is undefined.
    if (!(v == v)) {
        return 0;
    }
    if (v >= PixelClamp) {
        return static_cast<std::int32_t>(PixelClamp);
    }
    if (v <= -PixelClamp) {
        return static_cast<std::int32_t>(-PixelClamp);
    }
    return static_cast<std::int32_t>(v);
}

// The world that samples of type T use: the port's world for reals, its second world for
// integers.
struct Terms {
    double xoff, xscale, yoff, yscale;
};

template <typename T>
Terms TermsOf(const Graf::GrafPort* port) {
    // The choice is made at compile time from the sample type alone, so float and double arrays
    // follow the port's real world, and 16-bit and 32-bit arrays follow the second one even when
    // both are drawn into the same port.
    if constexpr (std::is_floating_point_v<T>) {
        return {port->xoff, port->xscale, port->yoff, port->yscale};
    } else {
        return {port->ixoff, port->ixscale, port->iyoff, port->iyscale};
    }
}

// The offset is added in world units before scaling: with yoff -10 and yscale -2, a sample of 4
// gives (4 - 10) * -2 = row 12. Widening to double first keeps large 32-bit integers exact.
template <typename T>
std::int16_t PixelY(const Terms& t, T v) {
    return ClampPixel((static_cast<double>(v) + t.yoff) * t.yscale);
}

template <typename T>
std::int32_t PixelX(const Terms& t, T v) {
    return ClampPixel((static_cast<double>(v) + t.xoff) * t.xscale);
}

// Focuses the port for drawing and copies an offscreen port onto its parent afterwards.
class Drawing {
  public:
    explicit Drawing(Graf::GrafPort* port, bool copy) : port_(port), copy_(copy) {
        // On failure focused_ stays false. Callers must then test Focused() and draw nothing, and
        // the destructor does nothing either.
        focused_ = Graf::Focus(port, saved_);
    }
    // Runs on each way out of a drawing function, early returns included. The earlier focus is
    // restored first and only then is the offscreen image copied, so the copy never runs with this
    // port still focused by this object.
    ~Drawing() {
        if (!focused_) {
            return;
        }
        Graf::Unfocus(port_, saved_);
        if (copy_ && port_->offscreen) {
            OffscreenWindows::CopyToParent(port_);
        }
    }
    // A copy of the object would unfocus the same port a second time with the same saved record.
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    bool Focused() const { return focused_; }

  private:
    Graf::GrafPort* port_;
    bool copy_;
    bool focused_ = false;
    // Filled in by Focus and handed back unchanged to Unfocus.
    Host::PortRecord* saved_ = nullptr;
};

// --- The trace store ----------------------------------------------------------------------------

// A store of at least pairs pairs, kept while big enough; NIL without memory.
Pair* EnsureStore(Graf::GrafPort* port, std::int32_t pairs) {
    // Each pair takes four bytes, so a port 641 pixels wide needs 2564.
    const std::int32_t bytes = pairs * static_cast<std::int32_t>(sizeof(Pair));
    if (port->traceStore != nullptr && port->traceStoreBytes >= bytes) {
        return static_cast<Pair*>(port->traceStore);
    }
    Buffer::Handle heap = port->window->heap;
    // A store that is too small is released before the larger one is requested, and its contents
    // are not carried over, so the caller must refill it. Pointer and size are cleared together;
    // if the allocation then fails, the port is left with no store and DrawStore draws nothing.
    if (port->traceStore != nullptr) {
        Buffer::Deallocate(heap, port->traceStoreBytes, port->traceStore);
        port->traceStore = nullptr;
        port->traceStoreBytes = 0;
    }
    void* memory = nullptr;
    Buffer::Allocate(heap, bytes, memory);
    if (memory == nullptr) {
        return nullptr;
    }
    port->traceStore = memory;
    port->traceStoreBytes = bytes;
    return static_cast<Pair*>(memory);
}

// The stored trace in the focused port.
void DrawStore(Graf::GrafPort* port) {
    const Pair* store = static_cast<const Pair*>(port->traceStore);
    // The count means different things for the two kinds: segments for a sparse trace, which
    // therefore has count + 1 points and loops with i <= count, but columns for a dense one, which
    // loops with i < count.
    const std::int32_t count = port->traceCount;
    if (store == nullptr || count < 1) {
        return;
    }
    const bool lines = port->traceFlags[Lines] != 0;
    const bool markers = port->traceFlags[Markers] != 0;
    if (port->traceFlags[Sparse] != 0) {
        if (lines) {
            Host::MovePenTo(store[0].a, store[0].b);
            for (std::int32_t i = 1; i <= count; ++i) {
                Host::DrawLineTo(store[i].a, store[i].b);
            }
        }
        if (markers) {
            for (std::int32_t i = 0; i <= count; ++i) {
                Graf::DrawMarker(port, store[i].a, store[i].b);
            }
        }
        return;
    }
    // Dense columns hold no x of their own. It is rebuilt from traceStartX by moving one pixel per
    // entry, leftward when x decreases, so entry i belongs at traceStartX + i * direction.
    const std::int32_t direction = port->traceFlags[XIncreasing] != 0 ? 1 : -1;
    if (lines) {
        std::int32_t x = port->traceStartX;
        for (std::int32_t i = 0; i < count; ++i, x += direction) {
            const std::int32_t a = store[i].a;
            const std::int32_t b = store[i].b;
            Host::MovePenTo(x, a);
            // The line takes in both of its end pixels.
            Host::DrawLineTo(x, b < a ? b - 1 : b + 1);
        }
    }
    // A step of zero would never advance the loop and a negative one would run off the front of
    // the store, so both mean no markers. The step applies only to dense traces; a sparse trace
    // marks each stored point.
    const std::int32_t step = port->markerStep;
    if (markers && step > 0) {
        std::int32_t x = port->traceStartX;
        for (std::int32_t i = 0; i < count; i += step, x += direction * step) {
            // The marker sits at the middle of the column, rounded toward minus infinity for
            // either sign. Plain division would round negative sums toward zero: a sum of -3 gives
            // -((1 + 3) / 2) = -2, and a sum of 5 gives 2.
            const std::int32_t sum = store[i].a + store[i].b;
            Graf::DrawMarker(port, x, sum >= 0 ? sum / 2 : -((1 - sum) / 2));
        }
    }
}

// Each column extended to touch its predecessor, so that the trace is one connected line.
void JoinColumns(Pair* store, std::int32_t count) {
    // Works front to back, so each column is compared with its predecessor as already extended.
    // With a >= b, a column (10, 8) followed by (5, 3) turns the latter into (7, 3), and (5, 3)
    // followed by (12, 10) turns the latter into (12, 6). Overlapping columns stay as they are.
    for (std::int32_t i = 0; i + 1 < count; ++i) {
        const std::int16_t a = store[i].a;
        const std::int16_t b = store[i].b;
        Pair& next = store[i + 1];
        if (a >= next.b && b > next.a) {
            next.a = static_cast<std::int16_t>(b - 1);
        } else if (a < next.b) {
            next.b = static_cast<std::int16_t>(a + 1);
        }
    }
}

// --- y-traces ------------------------------------------------------------------------------------

template <typename T>
struct Extent {
    T lo;
    T hi;
    // Has to come before the first Merge, since lo and hi have no initial values.
    void Start(T v) { lo = hi = v; }
    void Merge(T v) {
        // Both comparisons are false for a NaN, so merging one leaves the extent unchanged.
        if (v <= lo) {
            lo = v;
        } else if (v > hi) {
            hi = v;
        }
    }
};

// Dense, fewer than 512 samples to a column: the column boundaries are walked sample by
// sample. xp is one column behind the first sample's position, b the first boundary.
template <typename T>
std::int32_t WalkColumns(const Terms& t, const T* v, std::int32_t count, double xp, double d,
                         double b, std::int32_t direction, Pair* store, std::int32_t width) {
    const bool increasing = direction > 0;
    std::int32_t stored = 0;
    std::int32_t i = 0;
    Extent<T> e;
    e.Start(v[0]);
    for (;;) {
        // Adding d puts xp one column behind sample i + 1, while e still holds the samples up to
        // i. Reaching b thus means that the next sample opens a new column and the current one is
        // complete. Since a dense d is shorter than a pixel, one step cannot pass two boundaries,
        // and each screen column gets exactly one entry.
        xp += d;
        const bool crossed = increasing ? xp >= b : xp <= b;
        if (crossed) {
            store[stored++] = {PixelY(t, e.lo), PixelY(t, e.hi)};
            b += direction;
            // The store holds width pairs; samples beyond the last column of the port are dropped
            // here.
            if (stored == width) {
                return stored;
            }
        }
        ++i;
        if (i >= count) {
            return stored;
        }
        // The sample after a crossing begins a fresh extent; otherwise it widens the current one.
        if (crossed) {
            e.Start(v[i]);
        } else {
            e.Merge(v[i]);
        }
        // The last sample rarely falls just before a boundary. Moving xp onto b makes the next
        // addition of d cross it in either direction, so a partly filled last column is stored
        // too.
        if (i == count - 1) {
            xp = b; // the next pass stores the last column
        }
    }
}

// Dense, 512 samples or more to a column: n samples to each column.
template <typename T>
std::int32_t BlockColumns(const Terms& t, const T* v, std::int32_t count, std::int32_t n,
                          Pair* store, std::int32_t width) {
    std::int32_t stored = 0;
    std::int32_t i = 0;
    while (stored < width && i < count) {
        // Comparing the remainder with n avoids forming i + n where it could exceed 32 bits. With
        // 1300 samples and n = 512 the columns take 512, 512 and 276 samples.
        const std::int32_t end = count - i > n ? i + n : count;
        Extent<T> e;
        e.Start(v[i]);
        for (++i; i < end; ++i) {
            e.Merge(v[i]);
        }
        store[stored++] = {PixelY(t, e.lo), PixelY(t, e.hi)};
    }
    return stored;
}

// Reduces the samples to pixel pairs in the port's trace store and then draws from that store,
// which is what lets RedrawTrace and EraseTrace repeat the trace without the samples. The order
// matters: samples before the near edge are skipped, the start column is recorded, sparse traces
// are clipped at the far edge, and only then are the pairs computed.
template <typename T>
void DrawTrace(Graf::GrafPort* port, double x0, double xRange, const T* samples, std::int32_t count,
               bool lines, bool markers, bool copy) {
    if (port == nullptr || samples == nullptr || count < 2) {
        return;
    }
    Drawing drawing(port, copy);
    if (!drawing.Focused()) {
        return;
    }
    const Terms t = TermsOf<T>(port);
    // Pixels from one sample to the next, negative when x runs leftward: a range of 10 at 64
    // pixels per unit over 320 samples gives 2.
    const double d = xRange * t.xscale / count;
    double xp = (x0 + t.xoff) * t.xscale;
    // Cleared before the checks below, so that a trace that turns out to have nothing to show
    // leaves no older one for RedrawTrace to draw.
    port->traceCount = 0;
    // No extent or no place: nothing to draw (and no column width to divide by).
    if (!std::isfinite(d) || !std::isfinite(xp) || d == 0) {
        return;
    }
    const double perPixel = 1 / std::fabs(d);
    // At about one pixel or more per sample each sample becomes a point of its own; below that
    // several share a column and only their extremes are kept.
    const bool sparse = std::fabs(d) > 0.9997;
    const bool increasing = d >= 0;
    port->traceFlags[Sparse] = sparse ? 1 : 0;
    port->traceFlags[XIncreasing] = increasing ? 1 : 0;
    port->traceFlags[Lines] = lines ? 1 : 0;
    port->traceFlags[Markers] = markers ? 1 : 0;

    // Skipping to the near edge; nothing when the first sample lies beyond the far one.
    const std::int32_t direction = increasing ? 1 : -1;
    const double s = std::trunc(xp);
    const double nearEdge = increasing ? port->left : port->right;
    const bool beyondFar = increasing ? s > port->right : s < port->left;
    if (beyondFar) {
        return;
    }
    if (increasing ? s < nearEdge : s > nearEdge) {
        // Both differences carry the sign of d, so k is positive in either direction. With the
        // left edge at 0, s = -30 and d = 2, 15 samples are skipped and xp becomes 0.
        const double k = std::round((nearEdge - s) / d);
        // At least two samples must remain. The test is made on the double, so a huge or infinite
        // k returns here and never reaches the integer cast.
        if (!(k < count - 1)) {
            return;
        }
        const std::int32_t skip = static_cast<std::int32_t>(k);
        xp += skip * d;
        count -= skip;
        samples += skip;
    }
    // Taken before the dense branch moves xp back a column, as DrawStore uses it as the x of the
    // first entry.
    port->traceStartX = TruncPixel(xp);
    double boundary = 0;
    if (sparse) {
        // Clipping at the far edge: the first sample beyond it is the last one kept.
        const double farEdge = increasing ? port->right : port->left;
        const double end = xp + count * d;
        if (increasing ? end > farEdge : end < farEdge) {
            // With xp = 0, d = 2 and the far edge at 100 this keeps 52 samples, the last at 102,
            // so the line runs off the edge instead of stopping short of it.
            const double k = std::round((farEdge - xp) / d) + 2;
            if (k < count) {
                count = static_cast<std::int32_t>(k);
            }
        }
    } else {
        // Sets up WalkColumns one column behind. A first sample at 10.6 with d = 0.25 gives xp =
        // 9.6 and boundary 10; the second step reaches 10.1, so the samples at 10.6 and 10.85 fill
        // column 10 and the one at 11.1 starts the next.
        xp -= direction;
        boundary = std::trunc(xp) + direction;
    }
    if (count < 2) {
        return;
    }
    // Both edges belong to the port, hence the + 1. One pair per pixel column is also the limit on
    // sparse points.
    const std::int32_t width = port->right - port->left + 1;
    Pair* store = EnsureStore(port, width);
    if (store == nullptr) {
        return;
    }
    std::int32_t stored = 0;
    if (sparse) {
        store[0] = {static_cast<std::int16_t>(port->traceStartX), PixelY(t, samples[0])};
        stored = 1;
        for (std::int32_t i = 1; i < count && stored < width; ++i) {
            xp += d;
            store[stored++] = {static_cast<std::int16_t>(TruncPixel(xp)), PixelY(t, samples[i])};
        }
        port->traceCount = stored - 1;
    } else {
        if (perPixel < BlockLimit) {
            stored = WalkColumns(t, samples, count, xp, d, boundary, direction, store, width);
        } else {
            // The fraction is dropped so that each block has a whole number of samples. Limiting n
            // to count while it is still a double keeps the cast in range when d is tiny.
            const double n = std::trunc(perPixel);
            stored = BlockColumns(t, samples, count,
                                  n < count ? static_cast<std::int32_t>(n) : count, store, width);
        }
        JoinColumns(store, stored);
        port->traceCount = stored;
    }
    DrawStore(port);
}

// --- The kinds that draw directly ------------------------------------------------------------

template <typename T>
void DrawSteps(Graf::GrafPort* port, double x0, double xRange, const T* samples, std::int32_t count,
               bool copy) {
    if (port == nullptr || samples == nullptr || count < 2) {
        return;
    }
    Drawing drawing(port, copy);
    if (!drawing.Focused()) {
        return;
    }
    const Terms t = TermsOf<T>(port);
    double xp = (x0 + t.xoff) * t.xscale;
    const double d = xRange * t.xscale / count;
    if (!std::isfinite(xp) || !std::isfinite(d)) {
        return;
    }
    // Each step runs level to the next x at the old height and then vertically to the new one. The
    // pixels go straight to the port, so the trace store keeps whatever y-trace was drawn last. A
    // zero d is allowed here because nothing is divided by it.
    std::int32_t y = PixelY(t, samples[0]);
    Host::MovePenTo(TruncPixel(xp), y);
    for (std::int32_t i = 1; i < count; ++i) {
        xp += d;
        const std::int32_t x = TruncPixel(xp);
        Host::DrawLineTo(x, y);
        y = PixelY(t, samples[i]);
        Host::DrawLineTo(x, y);
    }
}

template <typename T>
void DrawXY(Graf::GrafPort* port, const T* xs, const T* ys, std::int32_t count, bool copy) {
    if (port == nullptr || xs == nullptr || ys == nullptr || count < 1) {
        return;
    }
    Drawing drawing(port, copy);
    if (!drawing.Focused()) {
        return;
    }
    const Terms t = TermsOf<T>(port);
    // The first point only places the pen, so a single point draws no line.
    Host::MovePenTo(PixelX(t, xs[0]), PixelY(t, ys[0]));
    for (std::int32_t i = 1; i < count; ++i) {
        Host::DrawLineTo(PixelX(t, xs[i]), PixelY(t, ys[i]));
    }
}

template <typename T>
void DrawSegments(Graf::GrafPort* port, const T* points, std::int32_t count, bool copy) {
    if (port == nullptr || points == nullptr || count < 1) {
        return;
    }
    Drawing drawing(port, copy);
    if (!drawing.Focused()) {
        return;
    }
    const Terms t = TermsOf<T>(port);
    for (std::int32_t i = 0; i < count; ++i) {
        // Each segment is four consecutive values, x and y of the start and then of the end, so
        // points must hold 4 * count of them. The index is widened before multiplying to keep 4 *
        // i from overflowing 32 bits on a 64-bit platform.
        const T* p = points + 4 * static_cast<std::intptr_t>(i);
        Host::MovePenTo(PixelX(t, p[0]), PixelY(t, p[1]));
        Host::DrawLineTo(PixelX(t, p[2]), PixelY(t, p[3]));
    }
}

template <typename T>
void DrawMarkers(Graf::GrafPort* port, const T* xs, const T* ys, std::int32_t count, bool copy) {
    if (port == nullptr || xs == nullptr || ys == nullptr || count < 1) {
        return;
    }
    Drawing drawing(port, copy);
    if (!drawing.Focused()) {
        return;
    }
    const Terms t = TermsOf<T>(port);
    for (std::int32_t i = 0; i < count; ++i) {
        Graf::DrawMarker(port, PixelX(t, xs[i]), PixelY(t, ys[i]));
    }
}

} // namespace

// The exported functions fix the sample type for the templates above, and that type alone selects
// the world. x0 and xRange are read in the same world as the samples, so the integer variants take
// them in units of the second one.
void DrawRealTrace(Graf::GrafPort* port, double x0, double xRange, const float* samples,
                   std::int32_t count, bool lines, bool markers, bool copy) {
    DrawTrace(port, x0, xRange, samples, count, lines, markers, copy);
}
void DrawLongRealTrace(Graf::GrafPort* port, double x0, double xRange, const double* samples,
                       std::int32_t count, bool lines, bool markers, bool copy) {
    DrawTrace(port, x0, xRange, samples, count, lines, markers, copy);
}
void DrawShortTrace(Graf::GrafPort* port, double x0, double xRange, const std::int16_t* samples,
                    std::int32_t count, bool lines, bool markers, bool copy) {
    DrawTrace(port, x0, xRange, samples, count, lines, markers, copy);
}
void DrawLongTrace(Graf::GrafPort* port, double x0, double xRange, const std::int32_t* samples,
                   std::int32_t count, bool lines, bool markers, bool copy) {
    DrawTrace(port, x0, xRange, samples, count, lines, markers, copy);
}

void DrawRealSteps(Graf::GrafPort* port, double x0, double xRange, const float* samples,
                   std::int32_t count, bool copy) {
    DrawSteps(port, x0, xRange, samples, count, copy);
}
void DrawLongRealSteps(Graf::GrafPort* port, double x0, double xRange, const double* samples,
                       std::int32_t count, bool copy) {
    DrawSteps(port, x0, xRange, samples, count, copy);
}
void DrawShortSteps(Graf::GrafPort* port, double x0, double xRange, const std::int16_t* samples,
                    std::int32_t count, bool copy) {
    DrawSteps(port, x0, xRange, samples, count, copy);
}
void DrawLongSteps(Graf::GrafPort* port, double x0, double xRange, const std::int32_t* samples,
                   std::int32_t count, bool copy) {
    DrawSteps(port, x0, xRange, samples, count, copy);
}

void DrawRealXY(Graf::GrafPort* port, const float* xs, const float* ys, std::int32_t count,
                bool copy) {
    DrawXY(port, xs, ys, count, copy);
}
void DrawLongRealXY(Graf::GrafPort* port, const double* xs, const double* ys, std::int32_t count,
                    bool copy) {
    DrawXY(port, xs, ys, count, copy);
}
void DrawShortXY(Graf::GrafPort* port, const std::int16_t* xs, const std::int16_t* ys,
                 std::int32_t count, bool copy) {
    DrawXY(port, xs, ys, count, copy);
}
void DrawLongXY(Graf::GrafPort* port, const std::int32_t* xs, const std::int32_t* ys,
                std::int32_t count, bool copy) {
    DrawXY(port, xs, ys, count, copy);
}

void DrawRealSegments(Graf::GrafPort* port, const float* points, std::int32_t count, bool copy) {
    DrawSegments(port, points, count, copy);
}
void DrawLongRealSegments(Graf::GrafPort* port, const double* points, std::int32_t count,
                          bool copy) {
    DrawSegments(port, points, count, copy);
}
void DrawShortSegments(Graf::GrafPort* port, const std::int16_t* points, std::int32_t count,
                       bool copy) {
    DrawSegments(port, points, count, copy);
}
void DrawLongSegments(Graf::GrafPort* port, const std::int32_t* points, std::int32_t count,
                      bool copy) {
    DrawSegments(port, points, count, copy);
}

void DrawRealMarkers(Graf::GrafPort* port, const float* xs, const float* ys, std::int32_t count,
                     bool copy) {
    DrawMarkers(port, xs, ys, count, copy);
}
void DrawLongRealMarkers(Graf::GrafPort* port, const double* xs, const double* ys,
                         std::int32_t count, bool copy) {
    DrawMarkers(port, xs, ys, count, copy);
}
void DrawShortMarkers(Graf::GrafPort* port, const std::int16_t* xs, const std::int16_t* ys,
                      std::int32_t count, bool copy) {
    DrawMarkers(port, xs, ys, count, copy);
}
void DrawLongMarkers(Graf::GrafPort* port, const std::int32_t* xs, const std::int32_t* ys,
                     std::int32_t count, bool copy) {
    DrawMarkers(port, xs, ys, count, copy);
}

// Repeats the stored pixels, not the samples, so later changes to the port's world do not move the
// trace. An offscreen port is not copied to its parent here.
void RedrawTrace(Graf::GrafPort* port) {
    if (port == nullptr || port->recordingMode == 1) {
        return;
    }
    Drawing drawing(port, false);
    if (drawing.Focused()) {
        DrawStore(port);
    }
}

void EraseTrace(Graf::GrafPort* port) {
    if (port == nullptr || port->recordingMode == 1) {
        return;
    }
    Drawing drawing(port, false);
    if (!drawing.Focused()) {
        return;
    }
    Graf::RGBColor fore;
    Graf::RGBColor back;
    // The colour calls name no port, so they come after focusing, and the foreground is put back
    // before the destructor gives up the focus.
    Host::GetForeColorRGB(fore);
    Host::GetBackColorRGB(back);
    Host::SetForeColorRGB(back);
    // Drawing the same pairs in the background colour covers the trace, along with anything else
    // under those pixels. The store is kept, so RedrawTrace can bring the trace back.
    DrawStore(port);
    Host::SetForeColorRGB(fore);
}

void SetMarkerStep(Graf::GrafPort* port, std::int32_t step) {
    if (port != nullptr) {
        // Takes effect at the next drawing from the store, redraw and erase included. Erase a
        // dense trace before changing the step, or markers at the old spacing may be left behind.
        port->markerStep = step;
    }
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Graf::Init();
    Buffer::Init();
    OffscreenWindows::Init();
    GraphicsHeap::Init();
}

} // namespace Traces
