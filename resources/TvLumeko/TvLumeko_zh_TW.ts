<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
    <context>
        <name>CLumekoDlg</name>
        <message>
            <source>BOM Lumeko</source>
            <translation>BOM 程式產生器</translation>
        </message>
        <message>
            <source>Select Command:</source>
            <translation>指令選項:</translation>
        </message>
        <message>
            <source>Common Object</source>
            <translation>共用屬性</translation>
        </message>
        <message>
            <source>Layer:</source>
            <translation>圖層:</translation>
        </message>
        <message>
            <source>Color:</source>
            <translation>顏色:</translation>
        </message>
        <message>
            <source>LineType:</source>
            <translation>線型:</translation>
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
            <translation>材料資料設定(BOM)</translation>
        </message>
        <message>
            <source>ID:</source>
            <translation>材料編號:</translation>
        </message>
        <message>
            <source>Name:</source>
            <translation>名稱:</translation>
        </message>
        <message>
            <source>Wizard</source>
            <translation>精靈</translation>
        </message>
        <message>
            <source>Memo:</source>
            <translation>備註:</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>確定</translation>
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
            <translation>鎖點設定:</translation>
        </message>
    </context>
    <context>
        <name>CLineOptionsPage</name>
        <message>
            <source>Assign Length:</source>
            <translation>指定線段長度:</translation>
        </message>
    </context>
    <context>
        <name>CCircleOptionsPage</name>
        <message>
            <source>Center, Radius</source>
            <translation>中心點,半徑</translation>
        </message>
        <message>
            <source>Center, Diameter</source>
            <translation>中心點,直徑</translation>
        </message>
        <message>
            <source>2 Points</source>
            <translation>二點</translation>
        </message>
        <message>
            <source>3 Points</source>
            <translation>三點</translation>
        </message>
        <message>
            <source>Tan, Tan, Radius</source>
            <translation>相切、相切、半徑</translation>
        </message>
        <message>
            <source>Assign Radius:</source>
            <translation>指定半徑:</translation>
        </message>
    </context>
    <context>
        <name>CArcOptionsPage</name>
        <message>
            <source>3Point</source>
            <translation>三點</translation>
        </message>
        <message>
            <source>Start, Center, End</source>
            <translation>起點,中心點,終點</translation>
        </message>
        <message>
            <source>Start, Center, Angle</source>
            <translation>起點,中心點,角度</translation>
        </message>
        <message>
            <source>Start, Center, Length</source>
            <translation>起點,中心點,弦長</translation>
        </message>
        <message>
            <source>Start, End, Angle</source>
            <translation>起點,終點,角度</translation>
        </message>
        <message>
            <source>Start, End, Direction</source>
            <translation>起點,終點,方向</translation>
        </message>
        <message>
            <source>Start, End, Radius</source>
            <translation>起點,終點,半徑</translation>
        </message>
        <message>
            <source>Center, Start, End</source>
            <translation>中心點,起點,終點</translation>
        </message>
        <message>
            <source>Center, Start, Angle</source>
            <translation>中心點,起點,角度</translation>
        </message>
        <message>
            <source>Center, Start, Length</source>
            <translation>中心點,起點,弦長</translation>
        </message>
    </context>
    <context>
        <name>CPLineOptionsPage</name>
        <message>
            <source>2D Poly</source>
            <translation>2D 聚合線</translation>
        </message>
        <message>
            <source>3D Poly</source>
            <translation>3D 聚合線</translation>
        </message>
        <message>
            <source>Start Width:</source>
            <translation>起始線寬:</translation>
        </message>
        <message>
            <source>End Width:</source>
            <translation>終點線寬:</translation>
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
