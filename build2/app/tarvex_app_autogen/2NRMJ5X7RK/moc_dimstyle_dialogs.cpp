/****************************************************************************
** Meta object code from reading C++ file 'dimstyle_dialogs.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../app/dialogs/dimstyle_dialogs.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'dimstyle_dialogs.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Supplies the Qt meta-object code for three QDialog subclasses: CDimStyleModifyDlg,
// CDimStyleNewDlg and CDimStylesDlg. Each has its own string table, integer table and
// staticMetaObject, and the three share no state. A name lookup or meta-call is tried against the
// class first or handed straight to QDialog, depending on the function. No class here adds
// signals, slots, properties or enums, so no meta-call is handled at this level.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_CDimStyleModifyDlg_t {
    // Holds the offset and the length of the single string, the class name; the offset is measured
    // from the start of the struct.
    uint offsetsAndSizes[2];
    char stringdata0[19];
};
// Expands to two initialisers, offset and length. It names this class's struct, so it is undefined
// after use and defined again for the next class.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CDimStyleModifyDlg_t::offsetsAndSizes) + ofs), len 
// The name has 18 characters, so stringdata0 needs 19 bytes with the NUL. With a 4-byte uint the
// stored pair is 8, 18.
Q_CONSTINIT static const qt_meta_stringdata_CDimStyleModifyDlg_t qt_meta_stringdata_CDimStyleModifyDlg = {
    {
        QT_MOC_LITERAL(0, 18)   // "CDimStyleModifyDlg"
    },
    "CDimStyleModifyDlg"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Must agree with the string table and with qt_static_metacall: an entry counted here would need
// its names there and a case in the dispatcher. The closing zero marks the end of the data.
Q_CONSTINIT static const uint qt_meta_data_CDimStyleModifyDlg[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       0,    0, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       0,       // signalCount

       0        // eod
};

// The initialisers follow the member order of QMetaObject's data: base link, strings, integers,
// dispatcher, related meta-objects, meta-types, extra data. The two null pointers mean that there
// are no related meta-objects and no extra data. The meta-type array has one entry, the class
// itself, and std::true_type requires that type to be complete here.
Q_CONSTINIT const QMetaObject CDimStyleModifyDlg::staticMetaObject = { {
    QMetaObject::SuperData::link<QDialog::staticMetaObject>(),
    qt_meta_stringdata_CDimStyleModifyDlg.offsetsAndSizes,
    qt_meta_data_CDimStyleModifyDlg,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CDimStyleModifyDlg_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CDimStyleModifyDlg, std::true_type>
    >,
    nullptr
} };

// Does nothing for any call kind or id, as the integer table lists no methods, properties or
// constructors.
void CDimStyleModifyDlg::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *CDimStyleModifyDlg::metaObject() const
{
    // Being virtual, this reports the real class even through a QObject pointer. The dynamic
    // meta-object is used only when one has been set on the instance.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *CDimStyleModifyDlg::qt_metacast(const char *_clname)
{
    // A null name gives a null result and must be caught before strcmp, which cannot take null.
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_CDimStyleModifyDlg.stringdata0))
        return static_cast<void*>(this);
    return QDialog::qt_metacast(_clname);
}

int CDimStyleModifyDlg::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // The id is relative to the whole inheritance chain. QDialog takes its share first, and a
    // negative result means that the call was already handled.
    _id = QDialog::qt_metacall(_c, _id, _a);
    return _id;
}
namespace {
struct qt_meta_stringdata_CDimStyleNewDlg_t {
    uint offsetsAndSizes[2];
    char stringdata0[16];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CDimStyleNewDlg_t::offsetsAndSizes) + ofs), len 
// Here the length is 15 and the array 16 bytes, one more for the NUL.
Q_CONSTINIT static const qt_meta_stringdata_CDimStyleNewDlg_t qt_meta_stringdata_CDimStyleNewDlg = {
    {
        QT_MOC_LITERAL(0, 15)   // "CDimStyleNewDlg"
    },
    "CDimStyleNewDlg"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

Q_CONSTINIT static const uint qt_meta_data_CDimStyleNewDlg[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       0,    0, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       0,       // signalCount

       0        // eod
};

// Refers to the tables above by address, so they are static data that lasts as long as the program
// does.
Q_CONSTINIT const QMetaObject CDimStyleNewDlg::staticMetaObject = { {
    QMetaObject::SuperData::link<QDialog::staticMetaObject>(),
    qt_meta_stringdata_CDimStyleNewDlg.offsetsAndSizes,
    qt_meta_data_CDimStyleNewDlg,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CDimStyleNewDlg_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CDimStyleNewDlg, std::true_type>
    >,
    nullptr
} };

void CDimStyleNewDlg::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *CDimStyleNewDlg::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

// Returns this for an exact, case-sensitive match on the class name; otherwise the answer is
// whatever QDialog finds, which is null if no base matches.
void *CDimStyleNewDlg::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_CDimStyleNewDlg.stringdata0))
        return static_cast<void*>(this);
    return QDialog::qt_metacast(_clname);
}

int CDimStyleNewDlg::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // The base call must come first, since ids are numbered from the root class downwards.
    _id = QDialog::qt_metacall(_c, _id, _a);
    return _id;
}
namespace {
struct qt_meta_stringdata_CDimStylesDlg_t {
    uint offsetsAndSizes[2];
    char stringdata0[14];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CDimStylesDlg_t::offsetsAndSizes) + ofs), len 
// The name's 13 characters and the NUL fill the 14 bytes of stringdata0.
Q_CONSTINIT static const qt_meta_stringdata_CDimStylesDlg_t qt_meta_stringdata_CDimStylesDlg = {
    {
        QT_MOC_LITERAL(0, 13)   // "CDimStylesDlg"
    },
    "CDimStylesDlg"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

Q_CONSTINIT static const uint qt_meta_data_CDimStylesDlg[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       0,    0, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       0,       // signalCount

       0        // eod
};

// The super link, not the C++ base list, is what Qt follows at run time, so it has to name the
// direct base, QDialog.
Q_CONSTINIT const QMetaObject CDimStylesDlg::staticMetaObject = { {
    QMetaObject::SuperData::link<QDialog::staticMetaObject>(),
    qt_meta_stringdata_CDimStylesDlg.offsetsAndSizes,
    qt_meta_data_CDimStylesDlg,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CDimStylesDlg_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CDimStylesDlg, std::true_type>
    >,
    nullptr
} };

void CDimStylesDlg::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *CDimStylesDlg::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *CDimStylesDlg::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_CDimStylesDlg.stringdata0))
        return static_cast<void*>(this);
    return QDialog::qt_metacast(_clname);
}

int CDimStylesDlg::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // No ids are subtracted here because the class owns none; a non-negative result is left for a
    // further derived class to use.
    _id = QDialog::qt_metacall(_c, _id, _a);
    return _id;
}
// Restores the warning state saved by QT_WARNING_PUSH, ending the suppression of deprecation
// warnings.
QT_WARNING_POP
QT_END_MOC_NAMESPACE
