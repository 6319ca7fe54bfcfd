// The whole program over a temporary working directory: record 3 of "lm1.ini" holding a
// chosen slot 2 and a pattern in every other byte.
#pragma once

#include "quattroprogram.h"
#include "support/testsupport.h"

#include <QImage>
#include <QTest>
#include <memory>

class QuattroTest : public SessionTest {
protected:
    static QByteArray Pattern() {
        QByteArray file(960, '\0');
        for (int i = 0; i < file.size(); ++i) file[i] = static_cast<char>((i * 7 + 3) % 251);
        return file;
    }
    void Settings(int32_t slot2) {
        QByteArray file = Pattern();
        for (int i = 0; i < 4; ++i) file[3 * 80 + 8 + i] = static_cast<char>(static_cast<uint32_t>(slot2) >> (8 * i));
        WriteFile("lm1.ini", file);
    }
    int32_t StoredSlot2() const {
        const QByteArray f = ReadFile("lm1.ini");
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(f[3 * 80 + 8 + i])) << (8 * i);
        return static_cast<int32_t>(v);
    }
    void Open(HiddenWindows sheet = HiddenWindows::Now) {
        program = std::make_unique<QuattroProgram>(ctx, sheet);
        program->setup->show();
    }
    // OK in the setup window with the draws of the first exercise.
    void Ok(std::initializer_list<int> draws = {}) {
        random.Push(draws);
        QTest::mouseClick(Win1().ok1, Qt::LeftButton);
    }
    Tquattro1f& Win1() { return *program->setup; }
    TQUATTRO2F& Sheet() { return *program->sheet; }
    ColumnSheet& Model() { return program->sheet->Sheet(); }
    static int Nine(int d) { return d - 1; }
    // Pixels of a cell that are neither paper nor grid line (the ink of its text), the cell
    // taken in by sideInset pixels left and right and by 2 at top and bottom.
    int InkPixels(int col, int row, int sideInset = 2) {
        const QImage image = Sheet().foglio->grab().toImage();
        const QRect cell = Sheet().foglio->CellRect(col, row).adjusted(sideInset, 2, -sideInset, -2);
        int ink = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (qGray(image.pixel(x, y)) < 120) ++ink;
        return ink;
    }

    std::unique_ptr<QuattroProgram> program;
};
