/****************************************************************************
** Meta object code from reading C++ file 'linetype_combo.h'
**
** Created by: The Qt Meta Object Compiler version 68 (Qt 6.4.2)
**
** WARNING! All changes made in this file will be lost!
*****************************************************************************/

#include <memory>
#include "../../../../app/ribbon/linetype_combo.h"
#include <QtCore/qmetatype.h>
#if !defined(Q_MOC_OUTPUT_REVISION)
#error "The header file 'linetype_combo.h' doesn't include <QObject>."
#elif Q_MOC_OUTPUT_REVISION != 68
#error "This file was generated using the moc from 6.4.2. It"
#error "cannot be used with the include files from this version of Qt."
#error "(The moc has changed too much.)"
#endif

#ifndef Q_CONSTINIT
#define Q_CONSTINIT
#endif

// Holds the Qt meta-object tables and hooks for an item delegate and two QComboBox subclasses.
// LineTypeItemDelegate adds just its class name, CLTypeComboBox adds the signals lineTypeChosen
// and closed with two ints each, and CLTypeRibbonComboBox adds listClosed without arguments.
// Signals are emitted through QMetaObject::activate with a class-local index. Calls by index pass
// through the base class's qt_metacall first, and what remains is dispatched by
// qt_static_metacall. Both combo boxes derive directly from QComboBox, so neither can be cast to
// the other.
QT_BEGIN_MOC_NAMESPACE
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
namespace {
struct qt_meta_stringdata_LineTypeItemDelegate_t {
    uint offsetsAndSizes[2];
    char stringdata0[21];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_LineTypeItemDelegate_t::offsetsAndSizes) + ofs), len 
// The single entry points to byte 8, just past the two uints, with length 20; stringdata0 has 21
// bytes to fit the NUL.
Q_CONSTINIT static const qt_meta_stringdata_LineTypeItemDelegate_t qt_meta_stringdata_LineTypeItemDelegate = {
    {
        QT_MOC_LITERAL(0, 20)   // "LineTypeItemDelegate"
    },
    "LineTypeItemDelegate"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Nothing is counted in this header, so introspection finds this class's name here and takes its
// methods and properties from the base.
Q_CONSTINIT static const uint qt_meta_data_LineTypeItemDelegate[] = {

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

// The single metatype entry is the class itself; std::true_type requires its definition to be
// complete at this point, which the included header provides.
Q_CONSTINIT const QMetaObject LineTypeItemDelegate::staticMetaObject = { {
    QMetaObject::SuperData::link<QStyledItemDelegate::staticMetaObject>(),
    qt_meta_stringdata_LineTypeItemDelegate.offsetsAndSizes,
    qt_meta_data_LineTypeItemDelegate,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_LineTypeItemDelegate_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<LineTypeItemDelegate, std::true_type>
    >,
    nullptr
} };

void LineTypeItemDelegate::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    (void)_o;
    (void)_id;
    (void)_c;
    (void)_a;
}

const QMetaObject *LineTypeItemDelegate::metaObject() const
{
    // Checking the object's private data first lets a dynamic meta-object, installed for one
    // instance, override the static one.
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *LineTypeItemDelegate::qt_metacast(const char *_clname)
{
    // A null name yields null before strcmp could read through it.
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_LineTypeItemDelegate.stringdata0))
        return static_cast<void*>(this);
    return QStyledItemDelegate::qt_metacast(_clname);
}

int LineTypeItemDelegate::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    // The base gets the call first, because ids are numbered from the root of the inheritance
    // chain downwards.
    _id = QStyledItemDelegate::qt_metacall(_c, _id, _a);
    return _id;
}
namespace {
// The char arrays need no alignment padding, so they follow one another without gaps and the
// offsets are plain running sums of their sizes.
struct qt_meta_stringdata_CLTypeComboBox_t {
    uint offsetsAndSizes[14];
    char stringdata0[15];
    char stringdata1[15];
    char stringdata2[1];
    char stringdata3[4];
    char stringdata4[14];
    char stringdata5[7];
    char stringdata6[7];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CLTypeComboBox_t::offsetsAndSizes) + ofs), len 
// Fourteen uints take 56 bytes, which puts "closed" at 56 + 49 = 105 and "column" at 56 + 56 =
// 112. "row" is stored once and shared by the two signals.
Q_CONSTINIT static const qt_meta_stringdata_CLTypeComboBox_t qt_meta_stringdata_CLTypeComboBox = {
    {
        QT_MOC_LITERAL(0, 14),  // "CLTypeComboBox"
        QT_MOC_LITERAL(15, 14),  // "lineTypeChosen"
        QT_MOC_LITERAL(30, 0),  // ""
        QT_MOC_LITERAL(31, 3),  // "row"
        QT_MOC_LITERAL(35, 13),  // "lineTypeIndex"
        QT_MOC_LITERAL(49, 6),  // "closed"
        QT_MOC_LITERAL(56, 6)   // "column"
    },
    "CLTypeComboBox",
    "lineTypeChosen",
    "",
    "row",
    "lineTypeIndex",
    "closed",
    "column"
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// Parameters start at 14 + 2 * 6 = 26. A two-argument signal needs five values there (return type,
// two types, two name indexes), so the second list starts at 31. The names resolve to row and
// lineTypeIndex for the first signal, and to row and column for the second.
Q_CONSTINIT static const uint qt_meta_data_CLTypeComboBox[] = {

 // content:
      10,       // revision
       0,       // classname
       0,    0, // classinfo
       2,   14, // methods
       0,    0, // properties
       0,    0, // enums/sets
       0,    0, // constructors
       0,       // flags
       2,       // signalCount

 // signals: name, argc, parameters, tag, flags, initial metatype offsets
       1,    2,   26,    2, 0x06,    1 /* Public */,
       5,    2,   31,    2, 0x06,    4 /* Public */,

 // signals: parameters
    QMetaType::Void, QMetaType::Int, QMetaType::Int,    3,    4,
    QMetaType::Void, QMetaType::Int, QMetaType::Int,    3,    6,

       0        // eod
};

// Each signal takes three entries, void and two ints, after the class at entry 0, hence the
// initial offsets 1 and 4 in the method rows.
Q_CONSTINIT const QMetaObject CLTypeComboBox::staticMetaObject = { {
    QMetaObject::SuperData::link<QComboBox::staticMetaObject>(),
    qt_meta_stringdata_CLTypeComboBox.offsetsAndSizes,
    qt_meta_data_CLTypeComboBox,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CLTypeComboBox_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CLTypeComboBox, std::true_type>,
        // method 'lineTypeChosen'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        // method 'closed'
        QtPrivate::TypeAndForceComplete<void, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>,
        QtPrivate::TypeAndForceComplete<int, std::false_type>
    >,
    nullptr
} };

// Case numbers follow the order of the signal rows. Reordering the signals in one place but not
// the other would emit the wrong signal.
void CLTypeComboBox::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<CLTypeComboBox *>(_o);
        (void)_t;
        switch (_id) {
        // Both slots are read as int, in declaration order, so the caller must supply pointers to
        // two ints at _a[1] and _a[2].
        case 0: _t->lineTypeChosen((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[2]))); break;
        case 1: _t->closed((*reinterpret_cast< std::add_pointer_t<int>>(_a[1])),(*reinterpret_cast< std::add_pointer_t<int>>(_a[2]))); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (CLTypeComboBox::*)(int , int );
            // Both signals have the type void(int, int), so the type cannot tell them apart; the
            // member pointer's value decides between index 0 and index 1.
            if (_t _q_method = &CLTypeComboBox::lineTypeChosen; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
        {
            using _t = void (CLTypeComboBox::*)(int , int );
            if (_t _q_method = &CLTypeComboBox::closed; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 1;
                return;
            }
        }
    }
}

const QMetaObject *CLTypeComboBox::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *CLTypeComboBox::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_CLTypeComboBox.stringdata0))
        return static_cast<void*>(this);
    // For the name "QComboBox" the comparison above fails and the base returns its own pointer, so
    // an upcast by name works.
    return QComboBox::qt_metacast(_clname);
}

int CLTypeComboBox::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QComboBox::qt_metacall(_c, _id, _a);
    // Stopping here keeps a call that the base has consumed from also reaching this class's
    // signals.
    if (_id < 0)
        return _id;
    // For example, a leftover id of 1 emits closed and returns -1, while an id of 2 calls nothing
    // and returns 0, the first id of a subclass.
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 2)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 2;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        // The arguments are plain ints, which Qt already knows, so a default QMetaType is stored
        // to say that no registration is needed.
        if (_id < 2)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 2;
    }
    return _id;
}

// SIGNAL 0
void CLTypeComboBox::lineTypeChosen(int _t1, int _t2)
{
    // Slot 0 is null because the signal returns void. The other two hold the addresses of the
    // by-value parameters, in the order in which qt_static_metacall reads them back.
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))), const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t2))) };
    QMetaObject::activate(this, &staticMetaObject, 0, _a);
}

// SIGNAL 1
void CLTypeComboBox::closed(int _t1, int _t2)
{
    void *_a[] = { nullptr, const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t1))), const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t2))) };
    // The array has the same shape as for lineTypeChosen, so the index 1 alone makes this emission
    // reach the receivers of closed.
    QMetaObject::activate(this, &staticMetaObject, 1, _a);
}
namespace {
struct qt_meta_stringdata_CLTypeRibbonComboBox_t {
    uint offsetsAndSizes[6];
    char stringdata0[21];
    char stringdata1[11];
    char stringdata2[1];
};
#define QT_MOC_LITERAL(ofs, len) \
    uint(sizeof(qt_meta_stringdata_CLTypeRibbonComboBox_t::offsetsAndSizes) + ofs), len 
// The strings begin at byte 24; "listClosed" is at 24 + 21 = 45, after the 20-character class name
// and its NUL, and the empty string is at 24 + 32 = 56.
Q_CONSTINIT static const qt_meta_stringdata_CLTypeRibbonComboBox_t qt_meta_stringdata_CLTypeRibbonComboBox = {
    {
        QT_MOC_LITERAL(0, 20),  // "CLTypeRibbonComboBox"
        QT_MOC_LITERAL(21, 10),  // "listClosed"
        QT_MOC_LITERAL(32, 0)   // ""
    },
    "CLTypeRibbonComboBox",
    "listClosed",
    ""
};
#undef QT_MOC_LITERAL
} // unnamed namespace

// The one signal row spans indexes 14 to 19; index 20 holds its void return type and index 21 the
// end marker.
Q_CONSTINIT static const uint qt_meta_data_CLTypeRibbonComboBox[] = {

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

// The second entry is the return type of listClosed; std::false_type means that completeness is
// not demanded for types in a signal's signature.
Q_CONSTINIT const QMetaObject CLTypeRibbonComboBox::staticMetaObject = { {
    QMetaObject::SuperData::link<QComboBox::staticMetaObject>(),
    qt_meta_stringdata_CLTypeRibbonComboBox.offsetsAndSizes,
    qt_meta_data_CLTypeRibbonComboBox,
    qt_static_metacall,
    nullptr,
    qt_incomplete_metaTypeArray<qt_meta_stringdata_CLTypeRibbonComboBox_t,
        // Q_OBJECT / Q_GADGET
        QtPrivate::TypeAndForceComplete<CLTypeRibbonComboBox, std::true_type>,
        // method 'listClosed'
        QtPrivate::TypeAndForceComplete<void, std::false_type>
    >,
    nullptr
} };

// Qt also calls this directly through staticMetaObject, without going through qt_metacall, so the
// index it receives must already be local to this class.
void CLTypeRibbonComboBox::qt_static_metacall(QObject *_o, QMetaObject::Call _c, int _id, void **_a)
{
    if (_c == QMetaObject::InvokeMetaMethod) {
        auto *_t = static_cast<CLTypeRibbonComboBox *>(_o);
        (void)_t;
        switch (_id) {
        case 0: _t->listClosed(); break;
        default: ;
        }
    } else if (_c == QMetaObject::IndexOfMethod) {
        int *result = reinterpret_cast<int *>(_a[0]);
        {
            using _t = void (CLTypeRibbonComboBox::*)();
            // The comparison covers just this class's signal; for a signal inherited from
            // QComboBox, the result is left unset here and the base's own function has to match
            // it.
            if (_t _q_method = &CLTypeRibbonComboBox::listClosed; *reinterpret_cast<_t *>(_a[1]) == _q_method) {
                *result = 0;
                return;
            }
        }
    }
    (void)_a;
}

const QMetaObject *CLTypeRibbonComboBox::metaObject() const
{
    return QObject::d_ptr->metaObject ? QObject::d_ptr->dynamicMetaObject() : &staticMetaObject;
}

void *CLTypeRibbonComboBox::qt_metacast(const char *_clname)
{
    if (!_clname) return nullptr;
    if (!strcmp(_clname, qt_meta_stringdata_CLTypeRibbonComboBox.stringdata0))
        return static_cast<void*>(this);
    return QComboBox::qt_metacast(_clname);
}

int CLTypeRibbonComboBox::qt_metacall(QMetaObject::Call _c, int _id, void **_a)
{
    _id = QComboBox::qt_metacall(_c, _id, _a);
    if (_id < 0)
        return _id;
    // The branches subtract the same count, so the id stays correctly numbered for a subclass
    // whether the call is an invocation or a type query.
    if (_c == QMetaObject::InvokeMetaMethod) {
        if (_id < 1)
            qt_static_metacall(this, _c, _id, _a);
        _id -= 1;
    } else if (_c == QMetaObject::RegisterMethodArgumentMetaType) {
        if (_id < 1)
            *reinterpret_cast<QMetaType *>(_a[0]) = QMetaType();
        _id -= 1;
    }
    return _id;
}

// SIGNAL 0
void CLTypeRibbonComboBox::listClosed()
{
    // Passing this class's staticMetaObject makes index 0 mean its listClosed, and not the first
    // signal of QComboBox.
    QMetaObject::activate(this, &staticMetaObject, 0, nullptr);
}
QT_WARNING_POP
QT_END_MOC_NAMESPACE
