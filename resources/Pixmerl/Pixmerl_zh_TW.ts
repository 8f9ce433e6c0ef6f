<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CPntToolBar</name>
    <message>
        <source>Cut</source>
        <translation>剪下</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼上</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>復原</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>取消復原</translation>
    </message>
    <message>
        <source>Magnify</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Size to fit window</source>
        <translation>符合視窗大小</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>調整大小</translation>
    </message>
    <message>
        <source>Select Area</source>
        <translation>選取範圍</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>挑選色彩</translation>
    </message>
    <message>
        <source>Flood Fill</source>
        <translation>以色彩填滿</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>加入文字</translation>
    </message>
    <message>
        <source>Air brush</source>
        <translation>噴槍</translation>
    </message>
    <message>
        <source>Freehand Erase</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Freehand Draw</source>
        <translation>手繪</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直線</translation>
    </message>
    <message>
        <source>Eraser width</source>
        <translation>橡皮擦寬度</translation>
    </message>
    <message>
        <source>Pen Width</source>
        <translation>筆寬</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Rounded Rectangle</source>
        <translation>圓角矩形</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>橢圓形</translation>
    </message>
    <message>
        <source>Filled Rectangle</source>
        <translation>實心矩形</translation>
    </message>
    <message>
        <source>Filled Rounded Rectangle</source>
        <translation>實心圓角矩形</translation>
    </message>
    <message>
        <source>Filled Ellipse</source>
        <translation>實心橢圓形</translation>
    </message>
    <message>
        <source>Foreground Color</source>
        <translation>前景色彩</translation>
    </message>
    <message>
        <source>Transparency Color</source>
        <translation>透明色彩</translation>
    </message>
</context>
</TS>
