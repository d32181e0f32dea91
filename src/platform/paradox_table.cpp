#include "platform/paradox_table.h"

extern "C" {
#include <paradox.h>
}

#include <cstdlib>
#include <cstring>

#include "platform/text.h"

namespace mirn {

namespace {

struct ErrorSink {
  std::string text;
};

void CollectError(pxdoc_t* doc, int /*level*/, const char* msg, void* data) {
  auto* sink = static_cast<ErrorSink*>(data);
  if (!sink && doc) sink = static_cast<ErrorSink*>(doc->errorhandler_user_data);
  if (!sink || !msg) return;
  if (!sink->text.empty()) sink->text += "; ";
  sink->text += msg;
}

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

// Library start-up once per process.
void BootOnce() {
  static bool booted = [] {
    PX_boot();
    return true;
  }();
  (void)booted;
}

}  // namespace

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

std::optional<ParadoxTable> ParadoxTable::Open(const std::string& path, std::string* error) {
  BootOnce();
  ErrorSink sink;
  pxdoc_t* doc = PX_new3(CollectError, nullptr, nullptr, nullptr, &sink);
  auto fail = [&](const std::string& what) -> std::optional<ParadoxTable> {
    if (error) *error = sink.text.empty() ? what : what + ": " + sink.text;
    return std::nullopt;
  };
  if (!doc) return fail("cannot start the table library");
  if (PX_open_file(doc, path.c_str()) < 0) {
    PX_delete(doc);
    return fail("cannot open " + path);
  }
  ParadoxTable table;
  int fieldCount = PX_get_num_fields(doc);
  pxfield_t* pxf = PX_get_fields(doc);
  for (int i = 0; i < fieldCount && pxf; ++i) {
    ParadoxField f;
    f.rawName = pxf[i].px_fname ? pxf[i].px_fname : "";
    f.name = FromCp932(f.rawName);
    f.type = static_cast<unsigned char>(pxf[i].px_ftype);
    f.length = pxf[i].px_flen;
    f.kind = KindOf(f.type);
    table.fields_.push_back(std::move(f));
  }
  int records = PX_get_num_records(doc);
  for (int r = 0; r < records; ++r) {
    pxval_t** vals = PX_retrieve_record(doc, r);
    if (!vals) {
      PX_close(doc);
      PX_delete(doc);
      return fail("cannot read record " + std::to_string(r + 1) + " of " + path);
    }
    std::vector<Cell> row(table.fields_.size());
    for (int i = 0; i < fieldCount; ++i) {
      pxval_t* v = vals[i];
      if (!v) continue;
      Cell& c = row[i];
      c.null = v->isnull != 0;
      const int type = table.fields_[i].type;
      if (!c.null) {
        switch (type) {
          case pxfShort:
          case pxfLong:
          case pxfAutoInc:
            c.number = static_cast<double>(v->value.lval);
            break;
          case pxfNumber:
          case pxfCurrency:
            c.number = v->value.dval;
            break;
          case pxfBCD:
            if (v->value.str.val) c.number = std::strtod(v->value.str.val, nullptr);
            break;
          case pxfAlpha:
            if (v->value.str.val) {
              std::string raw(v->value.str.val, std::strlen(v->value.str.val));
              c.text = FromCp932(raw);
            }
            break;
          default:
            break;
        }
      }
      if (type != pxfShort && type != pxfLong && type != pxfAutoInc && type != pxfNumber &&
          type != pxfCurrency && type != pxfDate && type != pxfTime && type != pxfLogical &&
          type != pxfTimestamp && !v->isnull && v->value.str.val)
        doc->free(doc, v->value.str.val);
      doc->free(doc, v);
    }
    doc->free(doc, vals);
    table.rows_.push_back(std::move(row));
  }
  PX_close(doc);
  PX_delete(doc);
  return table;
}

int ParadoxTable::FieldIndex(std::string_view name) const {
  const std::string raw = ToCp932(name);
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].rawName == raw) return static_cast<int>(i);
  return -1;
}

double ParadoxTable::Number(int record, int field) const {
  if (record < 0 || record >= RecordCount() || field < 0 || field >= static_cast<int>(fields_.size())) return 0;
  return rows_[record][field].number;
}

std::string ParadoxTable::Text(int record, int field) const {
  if (record < 0 || record >= RecordCount() || field < 0 || field >= static_cast<int>(fields_.size())) return "";
  return rows_[record][field].text;
}

bool ParadoxTable::IsNull(int record, int field) const {
  if (record < 0 || record >= RecordCount() || field < 0 || field >= static_cast<int>(fields_.size())) return true;
  return rows_[record][field].null;
}

}  // namespace mirn
