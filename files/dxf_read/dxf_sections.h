#pragma once

#include "dxf_pairs.h"

#include <cstdint>

// Why a file cannot be read as a DXF drawing, or how far it was read.
enum class DxfReadStatus {
    Ok,
    EndedEarly, // the file stops before its EOF record: what came before was read
    CannotOpen,
    Empty,
    Binary,     // binary DXF
    NotDxf,     // does not begin with a SECTION record
};

// Checks the start of a freshly opened file: Empty, Binary, NotDxf or Ok. A
// DXF file begins, after an optional byte-order mark and 999 comment pairs,
// with the pair 0 / SECTION.
DxfReadStatus dxfCheckFormat(const DxfFileContext& context);

// Finds the next SECTION record and reads its name: the section's kind
// (DxfSectionCode), also stored in sectionKind; 0 when no section follows.
// The search stops at an EOF record, so nothing after it is read.
int32_t dxfReadSectionName(DxfFileContext* context);

// Reads a HEADER section up to its ENDSEC and takes the text encoding of the
// file from it: UTF-8 for $ACADVER AC1021 and newer, else the code page of
// $DWGCODEPAGE (ANSI_1252 when missing or unknown). sectionKind becomes 0
// once ENDSEC is read.
void readDxfHeader(DxfFileContext& context);

// Steps over the rest of a section that is not read, up to and including its
// ENDSEC, or up to the next SECTION or EOF record when it lacks one
// (sectionKind becomes 0). At the end of the file sectionKind stays.
void dxfSkipSection(DxfFileContext& context);

// Just after a TABLE record: reads the table's name pair and stores and
// returns its kind (DIMSTYLE, LAYER, LTYPE, STYLE, else DxfTableOther).
int32_t dxfDetectTableKind(DxfFileContext& context);

// After a table entry: an ENDTAB ends the table (tableKind becomes 0) and an
// ENDSEC just after it the section (sectionKind 0). A table that lacks its
// ENDTAB ends at the next TABLE or at what ends the section, left to be read
// next. Anything else is given back.
void dxfReadTableEnd(DxfFileContext& context);

// After the pairs of a table entry, up to the record that follows: whether
// the entry was damaged, by a pair (pairDamaged, cleared before the entry)
// or by a lost line that put the pairs out of step, so that the record after
// it has no record name.
bool dxfEntryDamaged(const DxfFileContext& context);

// True when the file ended inside a section: sectionKind is still set at the
// end of the file.
bool dxfEndedInsideSection(const DxfFileContext& context);

// Walks the sections of a file that passed dxfCheckFormat, in file order. A
// HEADER section is read for the text encoding; every other section is
// offered to read, which reads it and returns true, or returns false to have
// it stepped over. Ok when the walk ends at the file's EOF record; EndedEarly
// when the file ends before it (inside a section or between sections).
template <typename ReadSection>
DxfReadStatus dxfReadSections(DxfFileContext& context, ReadSection&& read);

// ---- implementation of the template

template <typename ReadSection>
DxfReadStatus dxfReadSections(DxfFileContext& context, ReadSection&& read)
{
    for (;;) {
        const int32_t kind = dxfReadSectionName(&context);
        if (kind == 0)
            break;
        if (kind == DxfSectionHeader)
            readDxfHeader(context);
        else if (!read(kind))
            dxfSkipSection(context);
        if (dxfEndedInsideSection(context))
            break;
    }
    // The section search stops before an EOF record; only a file that lacks
    // it is read to its very end.
    return dxfAtEnd(context) ? DxfReadStatus::EndedEarly : DxfReadStatus::Ok;
}
