/****************************************************************************
** Meta object code from reading C++ file 'color_dialog.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../app/dialogs/color_dialog.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'color_dialog.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Gives ColorGrid and CColorDlg the run-time type data and virtual overrides that Qt's Q_OBJECT
// macro declares. For each class, a string table and an integer table feed a staticMetaObject,
// which is linked to the base class's meta-object (QWidget or QDialog). Casts by name and
// meta-calls start in the class and pass up that base chain. Neither class declares signals, slots
// or properties of its own, so the tables hold little more than the class name.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_ColorGrid_t {
    // One offset and length pair per string. Offsets count bytes from the start of this struct,
    // not from stringdata0.
    uint offsetsAndSizes[2];
    char stringdata0[10];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_ColorGrid_t::offsetsAndSizes) + ofs), len 
// With a 4-byte uint the pair becomes 8, 9: the name starts after the 8 bytes of offsetsAndSizes
// and has 9 characters. The array is 10 long to hold the closing NUL as well.
Q_CONSTINIT static const qt_meta_stringdata_ColorGrid_t qt_meta_stringdata_ColorGrid = {
    {
        QT_MOC_LITERAL(0, 9)   // "ColorGrid"
    },
    "ColorGrid"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Paired entries are a count and the index where that section starts; a zero count leaves the
// index unused. The class name entry is an index into the string table.
Q_CONSTINIT static const uint qt_meta_data_ColorGrid[] = {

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

Q_CONSTINIT const QMetaObject ColorGrid::staticMetaObject = { {
    QMetaObject::SuperData::link<QWidget::staticMetaObject>(),
    qt_meta_stringdata_ColorGrid.offsetsAndSizes,
    qt_meta_data_ColorGrid,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_ColorGrid_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<ColorGrid, std::true_type>
    >,
    nullptr
} };

// Empty because there is no method or property to dispatch; the void casts only silence
// unused-parameter warnings.
void ColorGrid::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *ColorGrid::metaObject() const
{
    // A meta-object installed on this instance at run time takes precedence over the static one.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *ColorGrid::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // Compares text, not pointers, so a name held in another buffer still matches.
    if (!strcmp(_clname, qt_meta_stringdata_ColorGrid.stringdata0))
        return static_cast<void*>(this);
    return QWidget::qt_metacast(_clname);
}

int ColorGrid::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // QWidget handles the ids that belong to it and its bases and returns the rest reduced by
    // their count. Nothing is added here, so the result goes back unchanged.
    _id = QWidget::qt_metacall(_c, _id, _a);
    return _id;
}
namespace {
struct qt_meta_stringdata_CColorDlg_t {
    uint offsetsAndSizes[2];
    char stringdata0[10];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CColorDlg_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_CColorDlg_t qt_meta_stringdata_CColorDlg = {
    {
        QT_MOC_LITERAL(0, 9)   // "CColorDlg"
    },
    "CColorDlg"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

Q_CONSTINIT static const uint qt_meta_data_CColorDlg[] = {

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

// Linking to QDialog::staticMetaObject is what lets qobject_cast and inherits() see this class as
// a QDialog.
Q_CONSTINIT const QMetaObject CColorDlg::staticMetaObject = { {
    QMetaObject::SuperData::link<QDialog::staticMetaObject>(),
    qt_meta_stringdata_CColorDlg.offsetsAndSizes,
    qt_meta_data_CColorDlg,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CColorDlg_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CColorDlg, std::true_type>
    >,
    nullptr
} };

void CColorDlg::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *CColorDlg::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *CColorDlg::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_CColorDlg.stringdata0))
        return static_cast<void*>(this);
    // Names other than CColorDlg are left to QDialog, which continues up to its own bases.
    return QDialog::qt_metacast(_clname);
}

int CColorDlg::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QDialog::qt_metacall(_c, _id, _a);
    return _id;
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
