// Reads MS-NRBF streams as a decoder of outside input: every length is checked against the
// bytes that remain before anything is allocated, nesting and record counts are capped, and
// anything this reader does not know is refused rather than guessed at.
#include <map>
#include <set>

#include "persistence/nrbf.h"
#include "persistence/nrbf_records.h"

namespace ashgrove::nrbf {
namespace {

using namespace detail;

// Member names are copied into every object of their class; short names keep that small.
constexpr std::size_t maxNameLength = 256;

// What a class declares about one member. primitive is the value's type for Primitive and the
// element type for PrimitiveArray; className is filled only for Class.
struct MemberType {
    std::uint8_t binaryType = Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string className;
};

// The layout of a class, kept under the object id of the record that brought it, so that a later
// ClassWithId can name it instead of repeating it. Equal positions in the two vectors describe the
// same member.
struct ClassInfo {
    std::string name;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
    std::int32_t libraryId = 0;
};

// A member that names an array record by id; filled in once every record has been read.
struct Reference {
    // Points into the members of an object owned through a shared pointer, so that object's vector
    // must not reallocate before Resolve.
    Value* target;
    std::int32_t id;
    ValueKind expected;
};

// Walks the bytes once with pos_ as the cursor and then links arrays to their members. A parsing
// method returns false once Fail has noted the reason, and its callers pass the false straight up.
// Ids, counters and the error are not reset, so each stream needs its own Reader, and data_ is
// only a view, so the bytes must outlive Run.
class Reader {
  public:
    Reader(std::span<const std::uint8_t> data, const ReadLimits& limits)
        : data_(data), limits_(limits) {}

    ReadResult Run() {
        ReadResult result;
        std::int32_t rootId = 0;
        // Resolve has to wait for Records, since an array record may come after the object that
        // refers to it.
        if (Header(rootId) && Records() && Resolve()) {
            const auto it = objects_.find(rootId);
            if (it == objects_.end()) {
                Fail("the root object " + std::to_string(rootId) + " is not in the stream");
            } else {
                result.root = it->second;
            }
        }
        // The root is given out only when no error was noted, so a result never carries both.
        if (!error_.empty()) result.root.reset();
        result.error = error_;
        return result;
    }

  private:
    // Keeps the first reason and the read position at that moment; later calls do not overwrite
    // it. Returning false lets a check report and leave in one statement.
    bool Fail(const std::string& why) {
        if (error_.empty()) error_ = why + " (at byte " + std::to_string(pos_) + ")";
        return false;
    }
    // Cannot wrap below zero, because each advance of pos_ is checked against this value first.
    std::size_t Remaining() const { return data_.size() - pos_; }

    bool U8(std::uint8_t& v) {
        if (Remaining() < 1) return Fail("the stream ends early");
        v = data_[pos_++];
        return true;
    }
    // Puts the bytes together lowest first, whatever the machine's own byte order: 2C 01 gives
    // 0x2C + 0x01 * 256 = 300. size must not exceed 8, or the shift would go past 64 bits.
    bool Bits(std::size_t size, std::uint64_t& v) {
        if (Remaining() < size) return Fail("the stream ends early");
        v = 0;
        for (std::size_t i = 0; i < size; ++i) v |= std::uint64_t{data_[pos_ + i]} << (8 * i);
        pos_ += size;
        return true;
    }
    bool I32(std::int32_t& v) {
        std::uint64_t bits = 0;
        if (!Bits(4, bits)) return false;
        // The step through uint32_t drops the unused upper half and keeps the sign: FF FF FF FF
        // gives -1.
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
        return true;
    }
    // The length comes in groups of seven bits, lowest first, and a set top bit means another byte
    // follows: AC 02 is 44 + 2 * 128 = 300.
    bool String(std::string& s) {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = 0;
            if (!U8(b)) return false;
            // The fifth byte may add only three bits, which caps the length at 2147483647. A set
            // continuation bit also makes b larger than 7, so a sixth byte is never read.
            if (shift == 28 && b > 0x07) return Fail("a string length is out of range");
            length |= std::uint32_t{b & 0x7fu} << shift;
            if ((b & 0x80) == 0) break;
        }
        if (length > Remaining()) return Fail("a string runs past the end of the stream");
        s.assign(reinterpret_cast<const char*>(data_.data() + pos_), length);
        pos_ += length;
        return true;
    }
    // Called after each record type byte, nested records included, so the cap holds for the stream
    // as a whole. Exactly maxRecords records are still accepted.
    bool Count() {
        if (++records_ > limits_.maxRecords) return Fail("too many records");
        return true;
    }
    // Class records, strings and arrays share this one set of ids. Library ids are kept apart, as
    // the keys of libraries_.
    bool NewId(std::int32_t id) {
        if (id == 0 || !ids_.insert(id).second) {
            return Fail("object id " + std::to_string(id) + " is zero or used twice");
        }
        return true;
    }

    // headerId is read only to move the cursor past it; the root id is kept for the lookup in Run.
    bool Header(std::int32_t& rootId) {
        std::uint8_t type = 0;
        std::int32_t headerId = 0, major = 0, minor = 0;
        if (!U8(type) || !Count()) return false;
        if (type != SerializedStreamHeader) return Fail("the stream does not start with a header");
        if (!I32(rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
        if (major != 1 || minor != 0) return Fail("unknown format version");
        if (rootId == 0) return Fail("the header names no root object");
        return true;
    }

    // Reads top-level records until the end record. That record is the only way to succeed, so a
    // stream that merely stops is refused.
    bool Records() {
        for (;;) {
            std::uint8_t type = 0;
            if (!U8(type) || !Count()) return false;
            switch (type) {
                case MessageEnd:
                    if (Remaining() > 0) {
                        return Fail(std::to_string(Remaining()) + " bytes after the end record");
                    }
                    return true;
                case BinaryLibrary:
                    if (!Library()) return false;
                    break;
                case ClassWithMembersAndTypes:
                case ClassWithId: {
                    // Only top-level objects enter objects_. Nested ones hang on their member
                    // instead, so the root id has to belong to a top-level record.
                    std::shared_ptr<Object> object;
                    std::int32_t id = 0;
                    if (!ClassRecord(type, 1, object, id)) return false;
                    objects_.emplace(id, std::move(object));
                    break;
                }
                case ArraySinglePrimitive:
                    if (!ArrayRecord()) return false;
                    break;
                default:
                    return Fail("unsupported record type " + std::to_string(type));
            }
        }
    }

    // MemberValue calls this too, as a library record may stand directly before a nested class
    // record.
    bool Library() {
        std::int32_t id = 0;
        std::string name;
        if (!I32(id) || !String(name)) return false;
        if (!libraries_.emplace(id, std::move(name)).second) {
            return Fail("library id " + std::to_string(id) + " is used twice");
        }
        return true;
    }

    // Reads the extra data a member type carries: a code byte for primitives and arrays, a class
    // name and library id for classes, nothing for strings.
    bool MemberTypeInfo(MemberType& t) {
        std::uint8_t code = 0;
        std::int32_t libraryId = 0;
        switch (t.binaryType) {
            case Primitive:
            case PrimitiveArray:
                if (!U8(code)) return false;
                t.primitive = static_cast<PrimitiveType>(code);
                // A size of 0 marks a type this reader does not handle. Refusing it here keeps
                // MemberValue from taking zero bytes as a value.
                if (t.binaryType == Primitive && PrimitiveSize(t.primitive) == 0) {
                    return Fail("unsupported primitive type " + std::to_string(code));
                }
                if (t.binaryType == PrimitiveArray && t.primitive != PrimitiveType::Int32 &&
                    t.primitive != PrimitiveType::Byte) {
                    return Fail("unsupported array element type " + std::to_string(code));
                }
                return true;
            case StringType:
                return true;
            case Class:
                return String(t.className) && I32(libraryId);
            default:
                return Fail("unsupported member type " + std::to_string(t.binaryType));
        }
    }

    bool ClassMetadata(std::int32_t id, ClassInfo& info) {
        std::int32_t count = 0;
        if (!String(info.name) || !I32(count)) return false;
        // Each member needs at least a name length and a type byte.
        if (count < 0 || count > limits_.maxMembers ||
            static_cast<std::size_t>(count) * 2 > Remaining()) {
            return Fail("member count " + std::to_string(count) + " is out of range");
        }
        info.memberNames.resize(static_cast<std::size_t>(count));
        info.memberTypes.resize(static_cast<std::size_t>(count));
        for (std::string& name : info.memberNames) {
            if (!String(name)) return false;
            if (name.size() > maxNameLength) return Fail("a member name is too long");
        }
        // The stream lists all names, then all type bytes, then the extra data, hence the separate
        // loops. For an integer and a string member, two type bytes come first and then the
        // integer's code alone.
        for (MemberType& t : info.memberTypes) {
            if (!U8(t.binaryType)) return false;
        }
        for (MemberType& t : info.memberTypes) {
            if (!MemberTypeInfo(t)) return false;
        }
        if (!I32(info.libraryId)) return false;
        // This check is what lets ClassRecord use libraries_.at without it throwing.
        if (libraries_.count(info.libraryId) == 0) {
            return Fail("class " + info.name + " names an unknown library");
        }
        // Registered before any member value is read, so a record nested in this object can
        // already refer to the layout.
        classes_.emplace(id, info);
        return true;
    }

    bool ClassRecord(std::uint8_t type, int depth, std::shared_ptr<Object>& object,
                     std::int32_t& id) {
        // Each nested class record is a further level of recursion, so this also bounds the call
        // stack. With the default limit of 8, a record at depth 9 is refused.
        if (depth > limits_.maxDepth) return Fail("objects are nested too deeply");
        if (!I32(id) || !NewId(id)) return false;
        ClassInfo info;
        if (type == ClassWithMembersAndTypes) {
            if (!ClassMetadata(id, info)) return false;
        } else {
            std::int32_t metadataId = 0;
            if (!I32(metadataId)) return false;
            const auto it = classes_.find(metadataId);
            if (it == classes_.end()) return Fail("a class record refers to unknown metadata");
            info = it->second;
            // Stored under the new id as well, so a later record may name either one.
            classes_.emplace(id, info);
        }
        // Added up before the members are made. A ClassWithId record needs only nine bytes besides
        // its values yet repeats a whole class, so members are capped in total: at 256 each, the
        // default 16384 is used up by 64 objects.
        totalMembers_ += info.memberNames.size();
        if (totalMembers_ > limits_.maxTotalMembers) return Fail("too many members in all");
        object = std::make_shared<Object>();
        object->className = info.name;
        object->library = libraries_.at(info.libraryId);
        // Room for all members is taken at once because references_ keeps pointers to their
        // values; growing the vector later would leave those dangling.
        object->members.reserve(info.memberNames.size());
        for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
            object->members.push_back({info.memberNames[i], Value{}});
            if (!MemberValue(info.memberTypes[i], depth, object->members.back().value)) {
                return false;
            }
        }
        return true;
    }

    // A primitive lies bare in the stream, with no record type, no id and no share in the record
    // count. The other kinds open with a record type byte.
    bool MemberValue(const MemberType& t, int depth, Value& out) {
        if (t.binaryType == Primitive) {
            out.kind = ValueKind::primitive;
            out.primitive = t.primitive;
            if (!Bits(PrimitiveSize(t.primitive), out.bits)) return false;
            if (t.primitive == PrimitiveType::Boolean && out.bits > 1) {
                return Fail("a boolean is neither 0 nor 1");
            }
            return true;
        }
        std::uint8_t record = 0;
        if (!U8(record) || !Count()) return false;
        // Several library records may come before the class. Each is counted, so maxRecords bounds
        // this loop too.
        while (t.binaryType == Class && record == BinaryLibrary) {
            if (!Library() || !U8(record) || !Count()) return false;
        }
        if (t.binaryType == StringType) return StringValue(record, out);
        if (t.binaryType == PrimitiveArray) return ArrayReference(record, t, out);
        // Only Class is left at this point, since MemberTypeInfo refused the types not handled
        // here.
        out.kind = ValueKind::object;
        if (record == ObjectNull) {
            out.isNull = true;
            return true;
        }
        if (record != ClassWithMembersAndTypes && record != ClassWithId) {
            return Fail("a class member holds record type " + std::to_string(record));
        }
        std::int32_t id = 0;
        if (!ClassRecord(record, depth + 1, out.object, id)) return false;
        // The declared and the actual class name must match in full, namespace included.
        if (out.object->className != t.className) {
            return Fail("a member declared as " + t.className + " holds " + out.object->className);
        }
        return true;
    }

    bool StringValue(std::uint8_t record, Value& out) {
        out.kind = ValueKind::string;
        if (record == ObjectNull) {
            out.isNull = true;
            return true;
        }
        if (record != BinaryObjectString) {
            return Fail("a string member holds record type " + std::to_string(record));
        }
        std::int32_t id = 0;
        return I32(id) && NewId(id) && String(out.text);
    }

    bool ArrayReference(std::uint8_t record, const MemberType& t, Value& out) {
        out.kind =
            t.primitive == PrimitiveType::Int32 ? ValueKind::int32Array : ValueKind::byteArray;
        if (record == ObjectNull) {
            out.isNull = true;
            return true;
        }
        if (record != MemberReference) {
            return Fail("an array member holds record type " + std::to_string(record));
        }
        std::int32_t id = 0;
        if (!I32(id)) return false;
        // The array may not have been read yet, so only the place, the id and the expected kind
        // are noted for Resolve.
        references_.push_back({&out, id, out.kind});
        return true;
    }

    bool ArrayRecord() {
        std::int32_t id = 0, length = 0;
        std::uint8_t code = 0;
        if (!I32(id) || !NewId(id) || !I32(length) || !U8(code)) return false;
        const PrimitiveType type = static_cast<PrimitiveType>(code);
        if (type != PrimitiveType::Int32 && type != PrimitiveType::Byte) {
            return Fail("unsupported array element type " + std::to_string(code));
        }
        const std::size_t size = PrimitiveSize(type);
        // Dividing the remaining bytes avoids the overflow that multiplying the length could
        // bring: with 10 bytes left, two int32 elements fit and three are refused. maxArrayLength
        // counts elements, not bytes.
        if (length < 0 || static_cast<std::size_t>(length) > limits_.maxArrayLength ||
            static_cast<std::size_t>(length) > Remaining() / size) {
            return Fail("array length " + std::to_string(length) + " is out of range");
        }
        const std::size_t n = static_cast<std::size_t>(length);
        Value v = type == PrimitiveType::Int32 ? Value::Int32Array({}) : Value::ByteArray({});
        if (type == PrimitiveType::Int32) {
            v.ints.resize(n);
            // The result can be ignored, because the length check has shown that the bytes are
            // there.
            for (std::int32_t& x : v.ints) I32(x);
        } else {
            v.bytes.assign(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                           data_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
            pos_ += n;
        }
        arrays_.emplace(id, std::move(v));
        return true;
    }

    // Each array goes to exactly one member: a second reference would mean shared objects,
    // which the saved records never have.
    bool Resolve() {
        for (const Reference& r : references_) {
            const auto it = arrays_.find(r.id);
            if (it == arrays_.end()) {
                return Fail("object " + std::to_string(r.id) + " is missing or used twice");
            }
            if (it->second.kind != r.expected) {
                return Fail("object " + std::to_string(r.id) + " has the wrong element type");
            }
            *r.target = std::move(it->second);
            // Once handed over, the array is gone from the map, so a second reference to it fails
            // the lookup just as a missing one does.
            arrays_.erase(it);
        }
        // Writers put nothing in a stream that the root does not reach.
        if (!arrays_.empty() || objects_.size() > 1) {
            return Fail("the stream holds objects that the root does not reach");
        }
        return true;
    }

    std::span<const std::uint8_t> data_;
    ReadLimits limits_;
    std::size_t pos_ = 0;
    int records_ = 0;
    std::size_t totalMembers_ = 0;
    std::string error_;
    std::map<std::int32_t, std::string> libraries_;
    std::map<std::int32_t, ClassInfo> classes_;
    std::set<std::int32_t> ids_;
    // Arrays wait here until Resolve moves them into their members; any left over make the stream
    // fail.
    std::map<std::int32_t, Value> arrays_;
    std::map<std::int32_t, std::shared_ptr<Object>> objects_;
    std::vector<Reference> references_;
};

}  // namespace

// The result holds copies of all text and array data, so the caller may release the bytes
// afterwards.
ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    return Reader(bytes, limits).Run();
}

}  // namespace ashgrove::nrbf
