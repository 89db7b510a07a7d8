// Writes MS-NRBF streams: the stream header, one library record per assembly, the root class
// record with its members (enum and other value-type members inline), then the arrays the
// members refer to, and the end record.
#include <map>

#include "persistence/nrbf.h"
#include "persistence/nrbf_records.h"

namespace ashgrove::nrbf {
namespace {

using namespace detail;

// Holds the state of a single stream. Objects, strings, arrays and libraries all draw their ids
// from nextId_, so no two of them share one. Run moves out_ away at the end, so an instance serves
// for one stream.
class Writer {
  public:
    std::vector<std::uint8_t> Run(const Object& root) {
        // Drawn before anything else, so the root has id 1; the header has to name it ahead of the
        // root's class record.
        const std::int32_t rootId = nextId_++;
        U8(SerializedStreamHeader);
        I32(rootId);
        I32(-1);  // header id
        I32(1);   // major version
        I32(0);   // minor version
        ClassRecord(root, rootId);
        // The class records have filled arrays_ by now. The map runs through ascending ids, which
        // is also the order in which the references were written.
        for (const auto& [id, value] : arrays_) ArrayRecord(id, *value);
        U8(MessageEnd);
        return std::move(out_);
    }

  private:
    void U8(std::uint8_t v) { out_.push_back(v); }
    // Low byte first: Bits(0x0102, 2) appends 02 01. A size of 0 appends nothing, and size must
    // not exceed 8, the bytes in v.
    void Bits(std::uint64_t v, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { Bits(static_cast<std::uint32_t>(v), 4); }
    void String(const std::string& s) {
        // Length as 7-bit groups, low group first, then the UTF-8 bytes.
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        // The high bit of a byte says that another group follows. A length of 300 gives 0xAC (44
        // with the high bit) and then 0x02. The body runs at least once, so an empty string still
        // gets its length byte, 0.
        do {
            const std::uint8_t group = n & 0x7f;
            n >>= 7;
            U8(n != 0 ? group | 0x80 : group);
        } while (n != 0);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    // Library ids are handed out when a class record first names the library; the library
    // record itself goes just before the first class record of that library.
    std::int32_t LibraryId(const std::string& name) {
        const auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second.id;
        const std::int32_t id = nextId_++;
        // Not yet written: TypeInfo may need the id of a nested object's library while the outer
        // class record is still being put out, where no library record can go.
        libraries_.emplace(name, Library{id, false});
        return id;
    }
    void EnsureLibraryWritten(const std::string& name) {
        // Called for its side effect: the entry has to exist, or at() below would throw.
        LibraryId(name);
        Library& lib = libraries_.at(name);
        if (lib.written) return;
        lib.written = true;
        U8(BinaryLibrary);
        I32(lib.id);
        String(name);
    }

    static std::uint8_t TypeOf(const Value& v) {
        switch (v.kind) {
            case ValueKind::primitive:
                return Primitive;
            case ValueKind::string:
                return StringType;
            case ValueKind::int32Array:
            case ValueKind::byteArray:
                return PrimitiveArray;
            case ValueKind::object:
                return Class;
        }
        return Primitive;
    }

    // Appends what the code from TypeOf calls for: one byte for primitives and arrays, a name and
    // library id for classes, nothing for strings. The stream holds no lengths to skip by, so a
    // change in one of the two methods needs its match in the other.
    void TypeInfo(const Value& v) {
        switch (v.kind) {
            case ValueKind::primitive:
                U8(static_cast<std::uint8_t>(v.primitive));
                break;
            case ValueKind::string:
                break;
            case ValueKind::int32Array:
                U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
                break;
            case ValueKind::byteArray:
                U8(static_cast<std::uint8_t>(PrimitiveType::Byte));
                break;
            case ValueKind::object:
                String(v.object ? v.object->className : std::string());
                I32(LibraryId(v.object ? v.object->library : std::string()));
                break;
        }
    }

    // Names, type codes, type details and values go out as separate lists that a reader matches by
    // position, so every loop must walk the members in the same order.
    void ClassRecord(const Object& o, std::int32_t id) {
        // A library record stands by itself and cannot be placed inside the class record, so it
        // has to come before the first byte below.
        EnsureLibraryWritten(o.library);
        U8(ClassWithMembersAndTypes);
        I32(id);
        String(o.className);
        I32(static_cast<std::int32_t>(o.members.size()));
        for (const Member& m : o.members) String(m.name);
        for (const Member& m : o.members) U8(TypeOf(m.value));
        for (const Member& m : o.members) TypeInfo(m.value);
        I32(LibraryId(o.library));
        for (const Member& m : o.members) MemberValue(m.value);
    }

    void MemberValue(const Value& v) {
        // Primitives skip the null test because their values are bare bytes without a record code;
        // an ObjectNull byte would be read as part of the number.
        if (v.kind != ValueKind::primitive &&
            (v.isNull || (v.kind == ValueKind::object && !v.object))) {
            U8(ObjectNull);
            return;
        }
        switch (v.kind) {
            case ValueKind::primitive:
                Bits(v.bits, PrimitiveSize(v.primitive));
                break;
            case ValueKind::string:
                U8(BinaryObjectString);
                // The id is not kept: strings are written in place, so two equal strings become
                // two records with different ids.
                I32(nextId_++);
                String(v.text);
                break;
            case ValueKind::int32Array:
            case ValueKind::byteArray: {
                const std::int32_t id = nextId_++;
                U8(MemberReference);
                I32(id);
                // Stores a pointer into the caller's object graph, not a copy, so the graph must
                // stay alive and unchanged until Run has written the arrays.
                arrays_.emplace(id, &v);
                break;
            }
            case ValueKind::object:
                // The nested record goes out whole, with its own members, before the next member
                // of the outer object. An object held by two members is written twice, under two
                // ids.
                ClassRecord(*v.object, nextId_++);
                break;
        }
    }

    // Null arrays do not get here, since MemberValue has already written ObjectNull for them. An
    // empty array does, and is written with count 0 and no elements.
    void ArrayRecord(std::int32_t id, const Value& v) {
        U8(ArraySinglePrimitive);
        I32(id);
        if (v.kind == ValueKind::int32Array) {
            I32(static_cast<std::int32_t>(v.ints.size()));
            U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
            for (const std::int32_t x : v.ints) I32(x);
        } else {
            I32(static_cast<std::int32_t>(v.bytes.size()));
            U8(static_cast<std::uint8_t>(PrimitiveType::Byte));
            out_.insert(out_.end(), v.bytes.begin(), v.bytes.end());
        }
    }

    struct Library {
        std::int32_t id;
        bool written;
    };

    std::vector<std::uint8_t> out_;
    std::int32_t nextId_ = 1;
    std::map<std::string, Library> libraries_;
    std::map<std::int32_t, const Value*> arrays_;
};

}  // namespace

std::vector<std::uint8_t> Write(const Object& root) {
    return Writer().Run(root);
}

}  // namespace ashgrove::nrbf
