/*
 * Loads a Paradox table with pxlib inside a forked child and hands it to the caller as plain rows
 * in memory. Open compares the header's sizes with the file's bytes, then forks; the child runs
 * ReadWithLibrary, which puts fields and cells on a Wire, and sends the result through a pipe as
 * one frame. The parent reads to the end, reaps the child and decodes the frame with a second
 * Wire. The frame has no markers between values, so the order of writes in ReadWithLibrary and of
 * reads in Open must change together. The accessors work on the decoded rows alone.
 */
#include "platform/paradox_table.h"

extern "C" {
#include <paradox.h>
}

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/files.h"
#include "platform/text.h"

namespace mirn {

namespace {

// Lives on ReadWithLibrary's stack and is handed to the library by address, so it has to outlast
// the document.
struct ErrorSink {
  std::string text;
};

// Joins successive messages with "; " so that one failure can report them all. The sink comes from
// the callback's own argument or, when that is null, from the document's user data; with neither,
// the message is dropped.
void CollectError(pxdoc_t* doc, int /*level*/, const char* msg, void* data) {
  auto* sink = static_cast<ErrorSink*>(data);
  if (!sink && doc) sink = static_cast<ErrorSink*>(doc->errorhandler_user_data);
  if (!sink || !msg) return;
  if (!sink->text.empty()) sink->text += "; ";
  sink->text += msg;
}

// Must agree with the switch in ReadWithLibrary: the kinds called Number are those whose cells get
// a number there, and BCD is among them because its digits are parsed into a double. Cells of kind
// Other carry only their null flag, with 0 and an empty text.
ParadoxFieldKind KindOf(int type) {
  switch (type) {
    case pxfAlpha:
      return ParadoxFieldKind::Text;
    case pxfShort:
    case pxfLong:
    case pxfAutoInc:
    case pxfNumber:
    case pxfCurrency:
    case pxfBCD:
      return ParadoxFieldKind::Number;
    default:
      return ParadoxFieldKind::Other;
  }
}

// A child reading one table is stopped after this much CPU time (a busy
// machine does not count against it), or this much time on the clock.
constexpr rlim_t kChildCpuSeconds = 3;
// The alarm also ends a child that waits without using CPU, which the CPU limit would not catch.
constexpr unsigned kChildClockSeconds = 60;

// Library start-up once per process.
void BootOnce() {
  // The static's initialiser makes the call happen once. Only the child gets here, so each child
  // starts the library for itself and the parent does not.
  static bool booted = [] {
    PX_boot();
    return true;
  }();
  (void)booted;
}

}  // namespace

// A code outside the list is still shown, as "type " and its number.
std::string ParadoxTypeName(int type) {
  switch (type) {
    case pxfAlpha: return "Alpha";
    case pxfDate: return "Date";
    case pxfShort: return "Short";
    case pxfLong: return "Long";
    case pxfCurrency: return "Money";
    case pxfNumber: return "Number";
    case pxfLogical: return "Logical";
    case pxfMemoBLOb: return "Memo";
    case pxfBLOb: return "Binary";
    case pxfFmtMemoBLOb: return "FmtMemo";
    case pxfOLE: return "OLE";
    case pxfGraphic: return "Graphic";
    case pxfTime: return "Time";
    case pxfTimestamp: return "Timestamp";
    case pxfAutoInc: return "AutoInc";
    case pxfBCD: return "BCD";
    case pxfBytes: return "Bytes";
    default: return "type " + std::to_string(type);
  }
}

namespace {

// The table as the child reads it: fields, then every cell, as raw bytes.
class Wire {
 public:
  // Values travel in the machine's own byte layout; writer and reader are the same program on
  // either side of a fork, so no conversion is needed.
  void Int(std::int64_t v) { Raw(&v, sizeof v); }
  void Double(double v) { Raw(&v, sizeof v); }
  void Bytes(std::string_view b) {
    Int(static_cast<std::int64_t>(b.size()));
    out_.append(b);
  }
  const std::string& Out() const { return out_; }

  // An empty Wire is for writing; one built from received bytes is for taking values out in the
  // order they were put in.
  explicit Wire(std::string in = {}) : in_(std::move(in)) {}
  bool TakeInt(std::int64_t* v) { return Take(v, sizeof *v); }
  bool TakeDouble(double* v) { return Take(v, sizeof *v); }
  bool TakeBytes(std::string* b) {
    std::int64_t n = 0;
    // The length is checked against what is left before copying: with 10 bytes remaining, a length
    // of 11 is refused. After a false the position may already be past the length, so the caller
    // has to give up on the frame.
    if (!TakeInt(&n) || n < 0 || static_cast<std::uint64_t>(n) > in_.size() - pos_) return false;
    b->assign(in_, pos_, static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
    return true;
  }

 private:
  void Raw(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
  bool Take(void* p, std::size_t n) {
    // pos_ never passes the end of in_, so this unsigned subtraction cannot wrap.
    if (in_.size() - pos_ < n) return false;
    std::memcpy(p, in_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  std::string out_, in_;
  std::size_t pos_ = 0;
};

// Reads the table with the library and writes it to the wire; false with
// *error set when the library refuses it.
bool ReadWithLibrary(const std::string& path, Wire& wire, std::string* error) {
  BootOnce();
  ErrorSink sink;
  pxdoc_t* doc = PX_new3(CollectError, nullptr, nullptr, nullptr, &sink);
  // Puts the library's collected messages after the caller's own text, when there are any.
  auto fail = [&](const std::string& what) {
    *error = sink.text.empty() ? what : what + ": " + sink.text;
    return false;
  };
  if (!doc) return fail("表の読み取りを始められません");
  if (PX_open_file(doc, path.c_str()) < 0) {
    PX_delete(doc);
    return fail(path + " を開けません");
  }
  const int fieldCount = std::max(0, PX_get_num_fields(doc));
  pxfield_t* pxf = PX_get_fields(doc);
  // Without descriptors the table is sent with no fields; its records then still count but have no
  // cells.
  const int kept = pxf ? fieldCount : 0;
  wire.Int(kept);
  for (int i = 0; i < kept; ++i) {
    wire.Bytes(pxf[i].px_fname ? pxf[i].px_fname : "");
    wire.Int(static_cast<unsigned char>(pxf[i].px_ftype));
    wire.Int(pxf[i].px_flen);
  }
  const int records = std::max(0, PX_get_num_records(doc));
  wire.Int(records);
  for (int r = 0; r < records; ++r) {
    // The array, its values and their strings belong to the caller, and are released below with
    // the document's own free function.
    pxval_t** vals = PX_retrieve_record(doc, r);
    if (!vals) {
      PX_close(doc);
      PX_delete(doc);
      return fail(path + " の " + std::to_string(r + 1) + " 件目を読めません");
    }
    for (int i = 0; i < kept; ++i) {
      pxval_t* v = vals[i];
      double number = 0;
      std::string text;
      const bool null = !v || v->isnull != 0;
      const int type = static_cast<unsigned char>(pxf[i].px_ftype);
      if (!null) {
        switch (type) {
          case pxfShort:
          case pxfLong:
          case pxfAutoInc:
            number = static_cast<double>(v->value.lval);
            break;
          case pxfNumber:
          case pxfCurrency:
            number = v->value.dval;
            break;
          case pxfBCD:
            if (v->value.str.val) number = std::strtod(v->value.str.val, nullptr);
            break;
          case pxfAlpha:
            // Copies up to the first NUL, so padding after the text is left out.
            if (v->value.str.val) text.assign(v->value.str.val, std::strlen(v->value.str.val));
            break;
          default:
            break;
        }
      }
      // Each cell sends the same three items whatever its type, so the reader needs no type to
      // stay in step.
      wire.Int(null ? 1 : 0);
      wire.Double(number);
      wire.Bytes(text);
      if (!v) continue;
      // The types listed keep a number in the value's union, and freeing that as a pointer would
      // corrupt the heap. The others hold a string allocated by the library.
      if (type != pxfShort && type != pxfLong && type != pxfAutoInc && type != pxfNumber &&
          type != pxfCurrency && type != pxfDate && type != pxfTime && type != pxfLogical &&
          type != pxfTimestamp && !v->isnull && v->value.str.val)
        doc->free(doc, v->value.str.val);
      doc->free(doc, v);
    }
    doc->free(doc, vals);
  }
  PX_close(doc);
  PX_delete(doc);
  return true;
}

// What is wrong with a table's bytes by its header's sizes (the library
// reads past a cut as if the rest were there): the header or its blocks
// cut, or more records than the blocks hold. Empty when they agree.
std::string HeaderSizeDamage(const Bytes& b) {
  // Record size, header size, block size in KiB, record count, block count.
  // Field count; each field has a two-byte descriptor in the header, after its
  // first 0x58 bytes (0x78 in the later layouts).
  constexpr std::size_t kRecordSize = 0x00, kHeaderSize = 0x02, kBlockKiB = 0x05, kRecords = 0x06, kBlocks = 0x0C;
  constexpr std::size_t kFieldCount = 0x21, kFirstDescriptor = 0x58;
  constexpr std::size_t kBlockHead = 6;
  // The last byte read below is at 0x22, so 35 bytes are enough for every header field used here.
  if (b.size() < kFieldCount + 2) return "ファイルが " + std::to_string(b.size()) + " バイトしかありません";
  // Little-endian: the bytes 34 12 (hex) give 0x1234.
  auto u16 = [&](std::size_t at) { return std::uint64_t{b[at]} | std::uint64_t{b[at + 1]} << 8; };
  const std::uint64_t recordSize = u16(kRecordSize), blockSize = std::uint64_t{b[kBlockKiB]} * 1024;
  const std::uint64_t records = u16(kRecords) | u16(kRecords + 2) << 16, blocks = u16(kBlocks);
  // A header of 2048 bytes and 3 blocks of 4 KiB need 2048 + 12288 = 14336 bytes. A longer file
  // passes.
  const std::uint64_t need = u16(kHeaderSize) + blocks * blockSize;
  if (b.size() < need) {
    return "ファイルが " + std::to_string(b.size()) + " バイトしかありません。表の見出しでは " + std::to_string(need) +
           " バイトです";
  }
  // More descriptors than the header holds overrun the library.
  const std::uint64_t fields = u16(kFieldCount);
  // 20 fields need 88 + 40 = 128 bytes of header.
  if (kFirstDescriptor + 2 * fields > u16(kHeaderSize)) {
    return "表の見出しの項目数 " + std::to_string(fields) + " が見出し (" + std::to_string(u16(kHeaderSize)) +
           " バイト) に収まりません";
  }
  // The first two tests keep the division from a zero divisor and the subtraction from wrapping.
  // With 4 KiB blocks and records of 100 bytes, a block holds (4096 - 6) / 100 = 40, so 3 blocks
  // allow 120 records and 121 are refused.
  if (records > 0 && (recordSize == 0 || blockSize <= kBlockHead ||
                      records > blocks * ((blockSize - kBlockHead) / recordSize))) {
    return "表の見出しの記録数 " + std::to_string(records) + " がファイルに収まりません";
  }
  return {};
}

// A pipe may accept only part of the data at once, so the rest is offered again; an interrupted
// write is repeated.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

// The library trusts what a file's header says, so a damaged table can
// overrun its buffers or loop; it runs in a child process, and the parent
// takes the table back through a pipe or reports the file as damaged.
std::optional<ParadoxTable> ParadoxTable::Open(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& what) -> std::optional<ParadoxTable> {
    if (error) *error = what;
    return std::nullopt;
  };
  const auto bytes = files::ReadFile(path);
  if (!bytes) return fail(path + " を開けません");
  if (const std::string damage = HeaderSizeDamage(*bytes); !damage.empty())
    return fail(path + " は壊れています（" + damage + "）");
  int fds[2];
  if (::pipe(fds) != 0) return fail(path + " を読めません");
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return fail(path + " を読めません");
  }
  if (pid == 0) {
    ::close(fds[0]);
    // Reaching the soft limit raises SIGXCPU, which ends the process by default; the hard limit
    // one second later kills it outright.
    const rlimit cpu{kChildCpuSeconds, kChildCpuSeconds + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
    ::alarm(kChildClockSeconds);
    Wire wire;
    std::string why;
    const bool ok = ReadWithLibrary(path, wire, &why);
    // The first byte tells the parent what follows: 'T' the table's wire data, 'E' an error text.
    std::string frame(1, ok ? 'T' : 'E');
    frame += ok ? wire.Out() : why;
    ::_exit(WriteAll(fds[1], frame) ? 0 : 1);
  }
  ::close(fds[1]);
  std::string got;
  char buf[65536];
  // The end of the data shows only when every write end is closed, hence the parent's close above.
  // Reading comes before waitpid because a child with more data than the pipe holds would block,
  // and both would wait forever.
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const std::string damaged = path + " は壊れています（表を読み取れません）";
  // Checked before the first byte is trusted: a child stopped midway may have sent the start of a
  // 'T' frame.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got.empty()) return fail(damaged);
  if (got[0] == 'E') return fail(got.substr(1));

  Wire wire(got.substr(1));
  ParadoxTable table;
  std::int64_t fieldCount = 0, records = 0;
  if (!wire.TakeInt(&fieldCount) || fieldCount < 0) return fail(damaged);
  for (std::int64_t i = 0; i < fieldCount; ++i) {
    ParadoxField f;
    std::int64_t type = 0, length = 0;
    if (!wire.TakeBytes(&f.rawName) || !wire.TakeInt(&type) || !wire.TakeInt(&length)) return fail(damaged);
    f.name = FromCp932(f.rawName);
    f.type = static_cast<int>(type);
    f.length = static_cast<int>(length);
    f.kind = KindOf(f.type);
    table.fields_.push_back(std::move(f));
  }
  if (!wire.TakeInt(&records) || records < 0) return fail(damaged);
  for (std::int64_t r = 0; r < records; ++r) {
    // Every row gets one cell per field, which lets the accessors check a field index against
    // fields_ alone.
    std::vector<Cell> row(table.fields_.size());
    for (Cell& c : row) {
      std::int64_t null = 0;
      std::string raw;
      if (!wire.TakeInt(&null) || !wire.TakeDouble(&c.number) || !wire.TakeBytes(&raw)) return fail(damaged);
      c.null = null != 0;
      c.text = FromCp932(raw);
    }
    table.rows_.push_back(std::move(row));
  }
  return table;
}

// The name is converted once and matched byte for byte, so case counts. Among fields of the same
// name the first wins.
int ParadoxTable::FieldIndex(std::string_view name) const {
  const std::string raw = ToCp932(name);
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].rawName == raw) return static_cast<int>(i);
  return -1;
}

// An index out of range gives 0, so the -1 of FieldIndex can be passed straight in.
double ParadoxTable::Number(int record, int field) const {
  if (record < 0 || record >= RecordCount() || field < 0 || field >= static_cast<int>(fields_.size())) return 0;
  return rows_[record][field].number;
}

std::string ParadoxTable::Text(int record, int field) const {
  if (record < 0 || record >= RecordCount() || field < 0 || field >= static_cast<int>(fields_.size())) return "";
  return rows_[record][field].text;
}

// A record or field that does not exist counts as null.
bool ParadoxTable::IsNull(int record, int field) const {
  if (record < 0 || record >= RecordCount() || field < 0 || field >= static_cast<int>(fields_.size())) return true;
  return rows_[record][field].null;
}

}  // namespace mirn
