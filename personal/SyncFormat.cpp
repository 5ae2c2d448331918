/*
 * Encodes and decodes the binary sync files. A segment is a fixed marker, a header, the positions
 * read from other devices and the records, followed by a 16-byte trailer holding a second marker
 * and a hash of everything before it. Writer appends little-endian integers and length-prefixed
 * strings; Reader reads them back and, after its first short read, stays failed and returns zeros
 * and empty strings, so callers check Ok once after a run of reads. DecodeSegment checks trailer
 * and hash before parsing, then the format and schema versions. SyncClock turns a time, counter
 * and device into text and back.
 */
#include "personal/SyncFormat.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace quillmere {

namespace {

constexpr std::string_view SegmentMagic = "QMSYNC\r\n";
constexpr std::string_view TrailerMagic = "QMEND\r\n\x1a";
constexpr std::size_t TrailerSize = 16;
// Bounds that keep a hostile file from asking for absurd memory.
constexpr std::uint32_t MostItems = 1u << 24;

// Integers go low byte first: U32(0x01020304) appends 04 03 02 01; a string is its byte count as a
// U32, then its bytes.
class Writer {
public:
    void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Str(std::string_view s) {
        U32(static_cast<std::uint32_t>(s.size()));
        out_.append(s);
    }
    void Raw(std::string_view s) { out_.append(s); }
    std::string& Bytes() { return out_; }

private:
    std::string out_;
};

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool Ok() const { return ok_; }
    bool AtEnd() const { return at_ == in_.size(); }
    std::uint8_t U8() {
        if (!Need(1)) return 0;
        return static_cast<std::uint8_t>(in_[at_++]);
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8()) << (8 * i);
        return v;
    }
    std::uint64_t U64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(U8()) << (8 * i);
        return v;
    }
    std::string Str() {
        const std::uint32_t n = U32();
        if (!Need(n)) return {};
        std::string s(in_.substr(at_, n));
        at_ += n;
        return s;
    }
    // Failing here, before any loop starts, bounds the loops of ReadRecord and DecodeSegment by
    // the bytes actually present rather than by a damaged count.
    std::uint32_t Count() {
        const std::uint32_t n = U32();
        // Every item takes at least one byte.
        if (n > MostItems || n > in_.size() - at_) ok_ = false;
        return ok_ ? n : 0;
    }
    std::string_view Raw(std::size_t n) {
        if (!Need(n)) return {};
        const auto s = in_.substr(at_, n);
        at_ += n;
        return s;
    }

private:
    // at_ never passes in_.size(), so the subtraction cannot wrap; once failed, every later read
    // returns 0 or empty.
    bool Need(std::size_t n) {
        if (!ok_ || in_.size() - at_ < n) ok_ = false;
        return ok_;
    }
    std::string_view in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Field tags: 0 for an integer, stored as the bits of its 64-bit value, 1 for a string; ReadRecord
// treats any other tag as damage.
void WriteRecord(Writer& w, const SyncRecord& r) {
    w.Str(r.kind);
    w.Str(r.key);
    w.Str(r.clock);
    w.U8(r.deleted ? 1 : 0);
    w.U32(static_cast<std::uint32_t>(r.bases.size()));
    for (const auto& b : r.bases) w.Str(b);
    w.U32(static_cast<std::uint32_t>(r.fields.size()));
    for (const auto& f : r.fields) {
        if (const auto* n = std::get_if<std::int64_t>(&f)) {
            w.U8(0);
            w.U64(static_cast<std::uint64_t>(*n));
        } else {
            w.U8(1);
            w.Str(std::get<std::string>(f));
        }
    }
}

SyncRecord ReadRecord(Reader& r) {
    SyncRecord rec;
    rec.kind = r.Str();
    rec.key = r.Str();
    rec.clock = r.Str();
    rec.deleted = r.U8() != 0;
    // Each loop also stops once the reader has failed, so a bad entry cannot keep it running.
    for (std::uint32_t i = 0, n = r.Count(); i < n && r.Ok(); ++i) rec.bases.push_back(r.Str());
    for (std::uint32_t i = 0, n = r.Count(); i < n && r.Ok(); ++i) {
        const std::uint8_t type = r.U8();
        if (type == 0) {
            rec.fields.emplace_back(static_cast<std::int64_t>(r.U64()));
        } else if (type == 1) {
            rec.fields.emplace_back(r.Str());
        } else {
            r.Raw(static_cast<std::size_t>(-1));  // fails the reader
        }
    }
    return rec;
}

}  // namespace

// Each byte is xored into the running value, which is then multiplied, so a change to any byte or
// to the order of bytes changes the result.
std::uint64_t SyncHash(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Wall 0x1234, counter 5 and device "ab" give "000000001234.000005.ab"; only the low 48 bits of
// wall and 24 bits of counter are kept.
std::string SyncClock::Text() const {
    char head[32];
    std::snprintf(head, sizeof head, "%012llx.%06x.", static_cast<unsigned long long>(wall & 0xffffffffffffLL),
                  counter & 0xffffffu);
    return head + device;
}

std::optional<SyncClock> SyncClock::Parse(std::string_view text) {
    // 21 characters is the shortest text with a device: 12 hex digits, '.', 6 hex digits, '.',
    // then at least one character from index 20.
    if (text.size() < 21 || text[12] != '.' || text[19] != '.') return std::nullopt;
    SyncClock c;
    unsigned long long wall = 0;
    unsigned counter = 0;
    if (std::from_chars(text.data(), text.data() + 12, wall, 16).ptr != text.data() + 12) return std::nullopt;
    if (std::from_chars(text.data() + 13, text.data() + 19, counter, 16).ptr != text.data() + 19) return std::nullopt;
    c.wall = static_cast<std::int64_t>(wall);
    c.counter = counter;
    c.device = std::string(text.substr(20));
    return c;
}

// A later time starts the counter at 0; otherwise the last wall time is kept and the counter
// rises, so a clock that stands still or goes back still gives a new value: last {900, 3} with now
// 850 gives {900, 4}.
SyncClock NextClock(const SyncClock& last, std::int64_t now, const std::string& device) {
    if (now > last.wall) return {now, 0, device};
    return {last.wall, last.counter + 1, device};
}

std::string EncodeSegment(const SyncSegment& s) {
    Writer w;
    w.Raw(SegmentMagic);
    w.U32(s.format);
    w.U32(s.schema);
    w.Str(s.device);
    w.Str(s.deviceName);
    w.U64(s.sequence);
    w.U64(s.previousHash);
    w.U64(static_cast<std::uint64_t>(s.written));
    w.U8(static_cast<std::uint8_t>(s.kind));
    w.U32(static_cast<std::uint32_t>(s.positions.size()));
    for (const auto& p : s.positions) {
        w.Str(p.device);
        w.U64(p.sequence);
        w.U64(p.hash);
    }
    w.U32(static_cast<std::uint32_t>(s.records.size()));
    for (const auto& r : s.records) WriteRecord(w, r);
    // The hash covers marker, header, positions and records: the whole file but the trailer that
    // carries it.
    const std::uint64_t hash = SyncHash(w.Bytes());
    w.Raw(TrailerMagic);
    w.U64(hash);
    return std::move(w.Bytes());
}

std::string EncodeRecord(const SyncRecord& record) {
    Writer w;
    WriteRecord(w, record);
    return std::move(w.Bytes());
}

std::optional<SyncRecord> DecodeRecord(std::string_view bytes) {
    Reader r(bytes);
    SyncRecord record = ReadRecord(r);
    if (!r.Ok() || !r.AtEnd()) return std::nullopt;
    return record;
}

DecodedSegment DecodeSegment(std::string_view bytes) {
    DecodedSegment d;
    // Until the hash matches, a failure returns with check at its default; after it, Damaged until
    // the whole body parses, so bytes that do not match their hash are told apart from intact
    // bytes that do not parse.
    if (bytes.size() < SegmentMagic.size() + TrailerSize) return d;
    const std::string_view body = bytes.substr(0, bytes.size() - TrailerSize);
    Reader trailer(bytes.substr(body.size()));
    if (trailer.Raw(TrailerMagic.size()) != TrailerMagic) return d;
    const std::uint64_t hash = trailer.U64();
    if (hash != SyncHash(body)) return d;
    d.hash = hash;
    d.check = SegmentCheck::Damaged;
    Reader r(body);
    if (r.Raw(SegmentMagic.size()) != SegmentMagic) return d;
    SyncSegment& s = d.segment;
    s.format = r.U32();
    s.schema = r.U32();
    if (!r.Ok()) return d;
    // Only a newer format is reported as Newer; an older one counts as Damaged.
    if (s.format != SyncFormatVersion) {
        d.check = s.format > SyncFormatVersion ? SegmentCheck::Newer : SegmentCheck::Damaged;
        return d;
    }
    s.device = r.Str();
    s.deviceName = r.Str();
    s.sequence = r.U64();
    s.previousHash = r.U64();
    s.written = static_cast<std::int64_t>(r.U64());
    const std::uint8_t kind = r.U8();
    // A kind above 2 is damage.
    if (!r.Ok() || kind > 2) return d;
    s.kind = static_cast<SyncSegment::Kind>(kind);
    // The schema is judged after the header is read, so a Newer result still carries the sender's
    // device, sequence and kind.
    if (s.schema > SyncRecordSchema) {
        d.check = SegmentCheck::Newer;
        return d;
    }
    for (std::uint32_t i = 0, n = r.Count(); i < n && r.Ok(); ++i) {
        SyncPosition p;
        p.device = r.Str();
        p.sequence = r.U64();
        p.hash = r.U64();
        s.positions.push_back(std::move(p));
    }
    for (std::uint32_t i = 0, n = r.Count(); i < n && r.Ok(); ++i) s.records.push_back(ReadRecord(r));
    // A segment with no device counts as damaged, and records read before a failure are dropped so
    // no caller acts on part of a segment.
    if (!r.Ok() || !r.AtEnd() || s.device.empty()) {
        s.records.clear();
        return d;
    }
    d.check = SegmentCheck::Valid;
    return d;
}

}  // namespace quillmere
