<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>CLumekoDlg</name>
        <message>
            <source>BOM Lumeko</source>
            <translation>BOM 程式产生器</translation>
        </message>
        <message>
            <source>Select Command:</source>
            <translation>指令选项:</translation>
        </message>
        <message>
            <source>Common Object</source>
            <translation>共用属性</translation>
        </message>
        <message>
            <source>Layer:</source>
            <translation>图层:</translation>
        </message>
        <message>
            <source>Color:</source>
            <translation>颜色:</translation>
        </message>
        <message>
            <source>LineType:</source>
            <translation>线型:</translation>
        </message>
        <message>
            <source>Thick:</source>
            <translation>厚度:</translation>
        </message>
        <message>
            <source>Elev:</source>
            <translation>高程:</translation>
        </message>
        <message>
            <source>Define Bill Of Material</source>
            <translation>材料资料设定(BOM)</translation>
        </message>
        <message>
            <source>ID:</source>
            <translation>材料编号:</translation>
        </message>
        <message>
            <source>Name:</source>
            <translation>名称:</translation>
        </message>
        <message>
            <source>Wizard</source>
            <translation>精灵</translation>
        </message>
        <message>
            <source>Memo:</source>
            <translation>备注:</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Cancle</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Line</source>
            <translation>Line</translation>
        </message>
        <message>
            <source>Circle</source>
            <translation>Circle</translation>
        </message>
        <message>
            <source>Arc</source>
            <translation>Arc</translation>
        </message>
        <message>
            <source>PLine</source>
            <translation>PLine</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>Text</translation>
        </message>
    </context>
    <context>
        <name>COptionsPage</name>
        <message>
            <source>Snap Setting:</source>
            <translation>锁点设定:</translation>
        </message>
    </context>
    <context>
        <name>CLineOptionsPage</name>
        <message>
            <source>Assign Length:</source>
            <translation>指定线段长度:</translation>
        </message>
    </context>
    <context>
        <name>CCircleOptionsPage</name>
        <message>
            <source>Center, Radius</source>
            <translation>中心点,半径</translation>
        </message>
        <message>
            <source>Center, Diameter</source>
            <translation>中心点,直径</translation>
        </message>
        <message>
            <source>2 Points</source>
            <translation>二点</translation>
        </message>
        <message>
            <source>3 Points</source>
            <translation>三点</translation>
        </message>
        <message>
            <source>Tan, Tan, Radius</source>
            <translation>相切、相切、半径</translation>
        </message>
        <message>
            <source>Assign Radius:</source>
            <translation>指定半径:</translation>
        </message>
    </context>
    <context>
        <name>CArcOptionsPage</name>
        <message>
            <source>3Point</source>
            <translation>三点</translation>
        </message>
        <message>
            <source>Start, Center, End</source>
            <translation>起点,中心点,终点</translation>
        </message>
        <message>
            <source>Start, Center, Angle</source>
            <translation>起点,中心点,角度</translation>
        </message>
        <message>
            <source>Start, Center, Length</source>
            <translation>起点,中心点,弦长</translation>
        </message>
        <message>
            <source>Start, End, Angle</source>
            <translation>起点,终点,角度</translation>
        </message>
        <message>
            <source>Start, End, Direction</source>
            <translation>起点,终点,方向</translation>
        </message>
        <message>
            <source>Start, End, Radius</source>
            <translation>起点,终点,半径</translation>
        </message>
        <message>
            <source>Center, Start, End</source>
            <translation>中心点,起点,终点</translation>
        </message>
        <message>
            <source>Center, Start, Angle</source>
            <translation>中心点,起点,角度</translation>
        </message>
        <message>
            <source>Center, Start, Length</source>
            <translation>中心点,起点,弦长</translation>
        </message>
    </context>
    <context>
        <name>CPLineOptionsPage</name>
        <message>
            <source>2D Poly</source>
            <translation>2D 聚合线</translation>
        </message>
        <message>
            <source>3D Poly</source>
            <translation>3D 聚合线</translation>
        </message>
        <message>
            <source>Start Width:</source>
            <translation>起始线宽:</translation>
        </message>
        <message>
            <source>End Width:</source>
            <translation>终点线宽:</translation>
        </message>
    </context>
    <context>
        <name>CTextOptionsPage</name>
        <message>
            <source>Text:</source>
            <translation>文字:</translation>
        </message>
        <message>
            <source>Height:</source>
            <translation>字高:</translation>
        </message>
        <message>
            <source>Angle:</source>
            <translation>角度:</translation>
        </message>
    </context>
</TS>
