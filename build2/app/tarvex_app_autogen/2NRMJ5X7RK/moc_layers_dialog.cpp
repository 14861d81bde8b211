/****************************************************************************
** Meta object code from reading C++ file 'layers_dialog.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../app/dialogs/layers_dialog.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'layers_dialog.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Supplies the run-time type data for a table widget class and a dialog class, neither of which
// declares signals, slots or properties of its own here. What Qt gains is the class name, the link
// to the base class and a cast by name. Lookups start at metaObject() and climb the linked bases,
// while calls by number pass straight through qt_metacall to the base and back.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// One string needs one pair of uints. The 13 chars are the 12 letters of the class name and the
// closing null.
struct qt_meta_stringdata_CExtListCtrl_t {
    uint offsetsAndSizes[2];
    char stringdata0[13];
};
// Turns an offset within the text into one from the start of the struct. For the class name that
// is 8 + 0 = 8, given two 4-byte uints in front.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CExtListCtrl_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_CExtListCtrl_t qt_meta_stringdata_CExtListCtrl = {
    {
        QT_MOC_LITERAL(0, 12)   // "CExtListCtrl"
    },
    "CExtListCtrl"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The classname entry is an index into the string table, not a byte position: 0 picks the first
// pair there. The closing 0 marks the end of the data.
Q_CONSTINIT static const uint qt_meta_data_CExtListCtrl[] = {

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

// Built from constant data, so it is ready without depending on the start-up order of other
// globals. It points into the two tables above, which therefore have to live as long as the
// program; static storage sees to that.
Q_CONSTINIT const QMetaObject CExtListCtrl::staticMetaObject = { {
    QMetaObject::SuperData::link<QTableWidget::staticMetaObject>(),
    qt_meta_stringdata_CExtListCtrl.offsetsAndSizes,
    qt_meta_data_CExtListCtrl,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CExtListCtrl_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CExtListCtrl, std::true_type>
    >,
    nullptr
} };

// Stays empty while the class has no methods of its own; a number that reaches it has no effect.
void CExtListCtrl::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *CExtListCtrl::metaObject() const
{
    // Virtual, so a caller holding only a QObject pointer still gets the data of the real class,
    // or the instance's dynamic meta object if one is set.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *CExtListCtrl::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // On a match the pointer is returned as void, so the caller has to convert it back to exactly
    // the class it asked for.
    if (!strcmp(_clname, qt_meta_stringdata_CExtListCtrl.stringdata0))
        return static_cast<void*>(this);
    return QTableWidget::qt_metacast(_clname);
}

int CExtListCtrl::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // QTableWidget and its own bases deal with the number first. A result below zero means one of
    // them took it.
    _id = QTableWidget::qt_metacall(_c, _id, _a);
    return _id;
}
namespace {
struct qt_meta_stringdata_CLayersDlg_t {
    uint offsetsAndSizes[2];
    char stringdata0[11];
};
// Tied to the struct of CLayersDlg through sizeof, so it must not be used to fill another class's
// table.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CLayersDlg_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_CLayersDlg_t qt_meta_stringdata_CLayersDlg = {
    {
        QT_MOC_LITERAL(0, 10)   // "CLayersDlg"
    },
    "CLayersDlg"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

Q_CONSTINIT static const uint qt_meta_data_CLayersDlg[] = {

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

// The base linked here has to match the real C++ base, because Qt follows this chain for
// inheritance checks and for numbering methods.
Q_CONSTINIT const QMetaObject CLayersDlg::staticMetaObject = { {
    QMetaObject::SuperData::link<QDialog::staticMetaObject>(),
    qt_meta_stringdata_CLayersDlg.offsetsAndSizes,
    qt_meta_data_CLayersDlg,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CLayersDlg_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CLayersDlg, std::true_type>
    >,
    nullptr
} };

void CLayersDlg::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *CLayersDlg::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *CLayersDlg::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_CLayersDlg.stringdata0))
        return static_cast<void*>(this);
    // QDialog compares its own name next and passes the rest upwards, so asking for "QWidget" also
    // succeeds on this dialog.
    return QDialog::qt_metacast(_clname);
}

int CLayersDlg::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // With no methods to count off, the number QDialog returns is already right for a class
    // derived from this one.
    _id = QDialog::qt_metacall(_c, _id, _a);
    return _id;
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
