<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CPntToolBar</name>
    <message>
        <source>Cut</source>
        <translation>剪下</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>贴上</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>复原</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>取消复原</translation>
    </message>
    <message>
        <source>Magnify</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Size to fit window</source>
        <translation>符合视窗大小</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>调整大小</translation>
    </message>
    <message>
        <source>Select Area</source>
        <translation>选取范围</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>挑选色彩</translation>
    </message>
    <message>
        <source>Flood Fill</source>
        <translation>以色彩填满</translation>
    </message>
    <message>
        <source>Add Text</source>
        <translation>加入文字</translation>
    </message>
    <message>
        <source>Air brush</source>
        <translation>喷枪</translation>
    </message>
    <message>
        <source>Freehand Erase</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Freehand Draw</source>
        <translation>手绘</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Eraser width</source>
        <translation>橡皮擦宽度</translation>
    </message>
    <message>
        <source>Pen Width</source>
        <translation>笔宽</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Rounded Rectangle</source>
        <translation>圆角矩形</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>椭圆形</translation>
    </message>
    <message>
        <source>Filled Rectangle</source>
        <translation>实心矩形</translation>
    </message>
    <message>
        <source>Filled Rounded Rectangle</source>
        <translation>实心圆角矩形</translation>
    </message>
    <message>
        <source>Filled Ellipse</source>
        <translation>实心椭圆形</translation>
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
