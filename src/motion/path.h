// CPath: a path resource. Its control points (position and a speed factor in percent) make a polyline, straight or
// smoothed, with the length from the start at every computed point; instances follow it and game code asks for
// the position at a fraction of its length. Every change to the points, kind, closed flag or precision computes the
// polyline and its lengths again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

struct PathPoint {
    float x = 0.0f, y = 0.0f, speed = 0.0f;
};

// A position along a path as paths take it: a fraction of the length clamped to 0..1, one that is not a number
// taken as the start.
inline float Path_Fraction(float t) { return t > 0.0f ? std::min(t, 1.0f) : 0.0f; }

class CPath {
public:
    // Appends a point; answers its index.
    int32_t AddPoint(float x, float y, float speed);
    // Inserts before point index, 0 <= index <= count (count appends); any other index does nothing.
    void InsertPoint(int32_t index, float x, float y, float speed);
    // Replaces or removes an existing point; any other index does nothing.
    void ChangePoint(int32_t index, float x, float y, float speed);
    void DeletePoint(int32_t index);
    void Clear();
    // Appends the other path's control points.
    void Append(const CPath& other);
    // Copies kind, closed flag, precision and control points.
    void Assign(const CPath& other);
    // 1 is smooth; any other value (unsigned above 1) is stored as 0, straight.
    void SetKind(int32_t kind);
    void SetClosed(bool closed);
    // Clamped to 0..8.
    void SetPrecision(int32_t precision);
    // Kind, closed flag and precision as a data file gives them (the precision is kept as it is), and the points.
    void Load(int32_t kind, bool closed, int32_t precision, std::vector<PathPoint> points);

    // The transforms move the control points; rescale, rotate, flip and mirror work about the centre of the
    // control points' bounding box.
    void Shift(float dx, float dy);
    void Rescale(float sx, float sy);
    // Counter-clockwise on screen, in degrees.
    void Rotate(float degrees);
    void Flip();
    void Mirror();
    void Reverse();

    // The position and speed factor at fraction t of the length (Path_Fraction): (0, 0, 100) without computed
    // points, the first computed point for a path of length 0.
    PathPoint GetPosition(float t) const;
    // Control point index; false when there is none.
    bool GetPoint(int32_t index, PathPoint& point) const;

    // Samples every 4 pixels of length as one line strip in the draw colour at the draw depth, moved by (x, y), or
    // so that it starts at (x, y) unless absolute. The samples never reach the last point; a closed path takes one
    // more, back to its start.
    void Draw(float x, float y, bool absolute) const;

    int32_t GetNumber() const { return static_cast<int32_t>(m_points.size()); }
    int32_t GetKind() const { return m_kind; }
    bool GetClosed() const { return m_closed; }
    int32_t GetPrecision() const { return m_precision; }
    float GetLength() const { return m_length; }
    // The time to run the path at 100 % speed: each piece's length over its mean speed factor / 100.
    float GetTime() const { return m_time; }
    int32_t ComputedCount() const { return static_cast<int32_t>(m_computed.size()); }

private:
    struct ComputedPoint {
        float x, y, speed, distance;
    };

    void Compute();
    void ComputeStraight();
    void ComputeSmooth();
    void Subdivide(int32_t depth, PathPoint a, PathPoint b, PathPoint c);
    void AddComputed(PathPoint p) { m_computed.push_back({p.x, p.y, p.speed, 0.0f}); }
    void ComputeLengths();
    // Runs transform on every control point with the centre of their bounding box as origin.
    template <typename Transform>
    void AboutCentre(Transform transform);

    std::vector<PathPoint> m_points;
    std::vector<ComputedPoint> m_computed;
    int32_t m_kind = 0;
    bool m_closed = true;
    int32_t m_precision = 4;
    float m_length = 0.0f;
    float m_time = 0.0f;
};
