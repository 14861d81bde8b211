/****************************************************************************
** Meta object code from reading C++ file 'hatch_dialogs.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../app/dialogs/hatch_dialogs.h"
#include <QtGui/qtextcursor.h>
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'hatch_dialogs.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Gives two dialogs and a label class the tables and functions through which Qt finds their names,
// bases and signals at run time. For each class a string table is named by index from an integer
// table, and both are gathered in staticMetaObject. A call by method number enters at qt_metacall,
// lets the base class take its share of the numbers, and goes on through qt_static_metacall where
// the class has a method of its own. Emitting runs the other way, from the body of clicked() into
// QMetaObject::activate. String positions, method numbers and type positions must agree across
// these tables.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
// Position table and text share one object, so a string can be found by its byte distance from the
// start of the struct. The order and sizes of the char arrays fix those distances.
struct qt_meta_stringdata_CHatchPatternsDlg_t {
    uint offsetsAndSizes[2];
    char stringdata0[18];
};
// Expands to two table entries, position and length. The position counts the table in front of the
// text: two uints take 8 bytes, so offset 0 becomes 8. The length 17 leaves out the closing null,
// which is why stringdata0 holds 18 chars.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CHatchPatternsDlg_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_CHatchPatternsDlg_t qt_meta_stringdata_CHatchPatternsDlg = {
    {
        QT_MOC_LITERAL(0, 17)   // "CHatchPatternsDlg"
    },
    "CHatchPatternsDlg"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Paired numbers are a count and the index where that section starts. With zero counts throughout,
// the class adds no methods or properties to those of QDialog.
Q_CONSTINIT static const uint qt_meta_data_CHatchPatternsDlg[] = {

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

// The link to QDialog lets a lookup that finds nothing here carry on in the base. The type list
// has one entry, the class itself, because there is no method whose types need a place.
Q_CONSTINIT const QMetaObject CHatchPatternsDlg::staticMetaObject = { {
    QMetaObject::SuperData::link<QDialog::staticMetaObject>(),
    qt_meta_stringdata_CHatchPatternsDlg.offsetsAndSizes,
    qt_meta_data_CHatchPatternsDlg,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CHatchPatternsDlg_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CHatchPatternsDlg, std::true_type>
    >,
    nullptr
} };

// There is nothing to dispatch, but staticMetaObject still stores this function as its dispatcher.
// The void casts keep unused-parameter warnings quiet.
void CHatchPatternsDlg::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *CHatchPatternsDlg::metaObject() const
{
    // A dynamic meta object can be attached to a single instance, as QML does. It has to win over
    // the shared static one, or what it adds would stay hidden.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

// Tests the class name here first and then climbs through the bases, so a name that matches none
// of them ends in null.
void *CHatchPatternsDlg::qt_metacast(const char *_clname)
{
    // strcmp needs a real string, so null is turned away before the comparison.
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_CHatchPatternsDlg.stringdata0))
        return static_cast<void*>(this);
    return QDialog::qt_metacast(_clname);
}

int CHatchPatternsDlg::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // The bases subtract their own methods from the number. This class has none, so the remainder
    // goes back unchanged for a derived class to use.
    _id = QDialog::qt_metacall(_c, _id, _a);
    return _id;
}
namespace {
struct qt_meta_stringdata_PatternSwatch_t {
    uint offsetsAndSizes[6];
    char stringdata0[14];
    char stringdata1[8];
    char stringdata2[1];
};
// Here six uints put 24 bytes in front of the text, so "clicked" lies at 24 + 14 = 38 with length
// 7.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_PatternSwatch_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_PatternSwatch_t qt_meta_stringdata_PatternSwatch = {
    {
        QT_MOC_LITERAL(0, 13),  // "PatternSwatch"
        QT_MOC_LITERAL(14, 7),  // "clicked"
        QT_MOC_LITERAL(22, 0)   // ""
    },
    "PatternSwatch",
    "clicked",
    ""
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The header fills indexes 0 to 13, so method rows start at 14. The single row takes six numbers,
// 14 to 19, and its parameters column therefore points to 20, where the Void return type stands.
Q_CONSTINIT static const uint qt_meta_data_PatternSwatch[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       1,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       1,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    0,   20,    2, 0x06,    1 /* Public */,

 // signals: parameters
    QMetaType::Void,

       0        // eod
};

// The order of the type list matters: entry 0 is the class and entry 1 the return type of clicked,
// which is the offset 1 in the signal's row.
Q_CONSTINIT const QMetaObject PatternSwatch::staticMetaObject = { {
    QMetaObject::SuperData::link<QLabel::staticMetaObject>(),
    qt_meta_stringdata_PatternSwatch.offsetsAndSizes,
    qt_meta_data_PatternSwatch,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_PatternSwatch_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<PatternSwatch, std::true_type>,
        // method 'clicked'
        QtPrivate::TypeAndForceComplete<void, std::false_type>
    >,
    nullptr
} };

// Serves two requests: run the method with a given local number, or find the number that belongs
// to a member pointer.
void PatternSwatch::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<PatternSwatch *>(_o);
        (void)_t;
        switch (_id) {
        // Calling a signal from here emits it, just as a direct call would.
        case 0: _t->clicked(); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (PatternSwatch::*)();
            // _a[1] points to the member pointer being looked up. On a match the number goes to
            // *result; without one, *result stays untouched, so the caller can tell that the
            // signal is not from this class.
            if (_t _q_method = &PatternSwatch::clicked; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
    }
    (void)_a;
}

const QMetaObject *PatternSwatch::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *PatternSwatch::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_PatternSwatch.stringdata0))
        return static_cast<void*>(this);
    return QLabel::qt_metacast(_clname);
}

int PatternSwatch::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QLabel::qt_metacall(_c, _id, _a);
    // A negative number means a base class has already handled the call.
    if (_id < 0)
        return _id;
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 1)
            qt_static_metacall(this, _c, _id, _a);
        // Subtracted even when the call was handled here: 0 becomes -1, which tells derived
        // classes to stop, while 1 becomes 0, the first method of the next class down.
        _id -= 1;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // The default QMetaType reports that no argument type needs registering, as clicked() has
        // no arguments.
        if (_id < 1)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 1;
    }
    return _id;
}

// SIGNAL 0
void PatternSwatch::clicked()
{
    // The 0 is local to this class, and passing staticMetaObject lets Qt add the offset of the
    // inherited signals. No argument array is needed, since there is neither a parameter nor a
    // return value.
    QMetaObject::activate(this, &staticMetaObject, 0, nullptr);
}
namespace {
struct qt_meta_stringdata_CInsertHatchDlg_t {
    uint offsetsAndSizes[2];
    char stringdata0[16];
};
// Defined afresh after the #undef because the size it adds comes from this class's own struct.
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CInsertHatchDlg_t::offsetsAndSizes) + ofs), len 
Q_CONSTINIT static const qt_meta_stringdata_CInsertHatchDlg_t qt_meta_stringdata_CInsertHatchDlg = {
    {
        QT_MOC_LITERAL(0, 15)   // "CInsertHatchDlg"
    },
    "CInsertHatchDlg"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

Q_CONSTINIT static const uint qt_meta_data_CInsertHatchDlg[] = {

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

Q_CONSTINIT const QMetaObject CInsertHatchDlg::staticMetaObject = { {
    QMetaObject::SuperData::link<QDialog::staticMetaObject>(),
    qt_meta_stringdata_CInsertHatchDlg.offsetsAndSizes,
    qt_meta_data_CInsertHatchDlg,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CInsertHatchDlg_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CInsertHatchDlg, std::true_type>
    >,
    nullptr
} };

void CInsertHatchDlg::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *CInsertHatchDlg::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *CInsertHatchDlg::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    // The comparison takes the whole name and respects case. It reads stringdata0 as a C string
    // and so depends on the closing null in the array.
    if (!strcmp(_clname, qt_meta_stringdata_CInsertHatchDlg.stringdata0))
        return static_cast<void*>(this);
    return QDialog::qt_metacast(_clname);
}

int CInsertHatchDlg::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QDialog::qt_metacall(_c, _id, _a);
    return _id;
}
// Ends the stretch in which deprecation warnings are off, so code after this point gets the
// earlier settings back.
QT_WARNING_POP
QT_END_MOC_NAMESPACE
